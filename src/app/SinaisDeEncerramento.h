#pragma once
// Ends the desktop program cleanly when the system asks it to (SIGTERM at logout or from
// kill, SIGHUP when its terminal goes, Ctrl-C in the terminal that started it): every event
// loop quits, the windows are destroyed without questions and the data file is closed, so no
// transaction stays open and the file is free for the next program.
//
// Left alone, the database client installs handlers of its own for SIGINT and SIGTERM at its
// first connection; they shut its connections down and leave the program running. So the
// signals are blocked in every thread and taken by one watching thread instead.
namespace vela {

class TSinaisDeEncerramento {
public:
    // First thing in main, before any thread or database connection exists.
    static void Instalar();
    // Once the application object exists: a signal then quits the event loops with
    // 128 + the signal's number as the program's exit code.
    static void Conectar();
};

}  // namespace vela
