#pragma once

namespace cli {

// On SIGINT, SIGTERM and SIGHUP, the temporary files being written are removed before the
// program stops as the signal asks (a killed write leaves no hidden file behind). A signal
// that the program was started ignoring (nohup) stays ignored.
void installer_arret_propre();

}  // namespace cli
