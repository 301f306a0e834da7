/*
 * Registers a handler that deletes the listed temporary files, then ends the process with the
 * signal itself.
 */
#include "cli/signaux.h"

#include <csignal>

#include "document/temporaires.h"

namespace cli {

namespace {

extern "C" void arreter(int signal) {
    document::effacer_temporaires_inscrits();
    // The signal is blocked while its handler runs, so the raised one waits and kills on return.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void installer_arret_propre() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction actuelle {};
        if (::sigaction(signal, nullptr, &actuelle) != 0 || actuelle.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = arreter;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace cli
