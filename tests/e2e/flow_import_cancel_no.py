"""A continuation import whose cancel question is answered "Não": the run goes on to its end,
the wizard says so and the movement holds the base and the continuation."""
from harness import run_flow
from steps import continuation_file, movement_lines, open_import_wizard, start_and_ask_to_cancel


def flow(desk):
    desk.prepare_quarter()
    base = desk.movement_file()
    desk.vela("--banco", desk.data_file, "importar", base)
    more = continuation_file(desk, base)
    base_lines = movement_lines(desk)

    desk.start()
    wizard = open_import_wizard(desk, more, continuation=True)
    question, _ = start_and_ask_to_cancel(desk, wizard)
    desk.shot("question-open")
    desk.press("push button", "Não", within=question)
    desk.absent("alert", "Cancelar")

    done = desk.window("Importação Concluída", timeout=90)
    desk.check_equal(desk.text(desk.find("label", within=done)), "Importação do movimento concluída com sucesso",
                     "the message at the end of the import")
    desk.check(not [name for role, name, _ in desk.windows() if name == "Cancelado"],
               "no cancel message for a run the user let go on")
    desk.shot("imported")
    desk.key("Return")
    desk.absent("dialog", "Importar Movimento")
    main = desk.main_window()
    desk.find("label", "19.500 linhas de movimento", within=main)
    desk.shot("overview")

    desk.close_program()
    desk.check_equal((base_lines, movement_lines(desk)), (1125, 19500), "movement rows before and after")


run_flow(flow)
