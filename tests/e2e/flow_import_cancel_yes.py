"""A continuation import cancelled from its progress panel: the question is left open for
several seconds (the run must not go on meanwhile), then "Sim": the program says the run was
cancelled, keeps running, and the movement is byte for byte what it was before."""
from harness import run_flow
from steps import continuation_file, movement_snapshot, open_import_wizard, start_and_ask_to_cancel

QUESTION_OPEN_SECONDS = 5


def other_windows(desk):
    return sorted(name for role, name, _ in desk.windows() if role in ("alert", "dialog") and name != "Cancelar")


def flow(desk):
    desk.prepare_quarter()
    base = desk.movement_file()
    desk.vela("--banco", desk.data_file, "importar", base)
    more = continuation_file(desk, base)
    before = movement_snapshot(desk)

    desk.start()
    wizard = open_import_wizard(desk, more, continuation=True)
    question, reached = start_and_ask_to_cancel(desk, wizard)
    at_question = desk.text(reached)
    desk.shot("question-open")
    # While the user reads the question nothing may go on behind it.
    desk.hold(QUESTION_OPEN_SECONDS,
              lambda: other_windows(desk) == ["Importar Movimento"] and desk.text(reached) == at_question,
              "the run stays where it was while the question is open (was at %r)" % at_question)
    desk.shot("question-still-open")
    desk.press("push button", "Sim", within=question)

    cancelled = desk.window("Cancelado", role="alert")
    desk.check_equal(desk.text(desk.find("label", within=cancelled)), "Processo cancelado pelo usuário.",
                     "the message after the cancel")
    desk.shot("cancelled")
    desk.key("Return")
    desk.absent("alert", "Cancelado")
    desk.hold(2, lambda: desk.alive() and other_windows(desk) == ["Importar Movimento"],
              "the wizard stays open and nothing else appears after the cancel")
    wizard = desk.window("Importar Movimento")
    desk.press("push button", "Cancelar", within=wizard)
    desk.absent("dialog", "Importar Movimento")
    desk.check(desk.alive(), "veladesk runs after the cancelled import")
    desk.main_window()
    desk.shot("after-cancel")

    desk.close_program()
    desk.check_equal(movement_snapshot(desk), before, "the movement after the cancelled import")


run_flow(flow)
