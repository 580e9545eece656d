#pragma once
// A program started from here (the file manager, a browser, a test's server) inherits every
// file this process has open unless the file is marked to be closed on exec. The embedded
// database engine keeps its lock on the data file through such a file: a long-lived child
// that inherited it would keep the data file locked after the program closed it, and the
// program could not open it again. So before starting another program, every open file is
// marked to be closed in it.
namespace vela::ArquivosHerdados {

// Marks every open file descriptor above the standard three close-on-exec (Unix; a no-op
// elsewhere). Harmless for this process, which never replaces itself.
void NaoHerdar();

}  // namespace vela::ArquivosHerdados
