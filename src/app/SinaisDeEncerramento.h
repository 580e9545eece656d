#pragma once
// Ends the desktop program cleanly when the system asks it to (SIGTERM at logout or from
// kill, SIGHUP when its terminal goes, Ctrl-C in the terminal that started it): every event
// loop quits, the windows are destroyed without questions and the data file is closed, so no
// transaction stays open and the file is free for the next program.
namespace vela {

class TSinaisDeEncerramento {
public:
    // First thing in main, before any thread or database connection exists.
    static void Instalar();
    // Once the application object exists: a signal then quits the event loops.
    static void Conectar();
    // The program's exit code: 128 + the signal's number when one ended it (the windows may
    // have quit with their own code on the way out), else `resultado`.
    static int CodigoDeSaida(int resultado);
};

}  // namespace vela
