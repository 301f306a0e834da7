#pragma once

// What the benchmark programs share: processor time, and one measure in a child process of its
// own, so that its peak memory can be read alone.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>

namespace banc {

// Processor time of this process: on a shared machine, waiting for a core does not count.
struct Horloge {
    using duration = std::chrono::duration<double>;
    using time_point = std::chrono::time_point<Horloge, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return time_point(duration(static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9));
    }
};

inline double secondes(Horloge::duration d) { return d.count(); }

struct Enfant {
    std::string ligne;  // what the child wrote
    long memoire_ko = 0;
    bool reussi = false;
};

// Runs `travail` in a child process, which writes its result line on a pipe; the child is
// stopped after `limite` seconds (0: no limit).
inline Enfant dans_un_enfant(const std::function<std::string()>& travail, unsigned limite,
                             rlim_t memoire = RLIM_INFINITY) {
    int tube[2];
    if (pipe(tube) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(tube[0]);
        if (memoire != RLIM_INFINITY) {
            const rlimit r{memoire, memoire};
            setrlimit(RLIMIT_AS, &r);
        }
        if (limite) alarm(limite);
        std::string ligne;
        int code = 0;
        try {
            ligne = travail();
        } catch (const std::exception& e) {
            ligne = std::string("erreur : ") + e.what();
            code = 1;
        }
        ligne += "\n";
        if (write(tube[1], ligne.data(), ligne.size()) < 0) code = 2;
        close(tube[1]);
        _exit(code);
    }
    close(tube[1]);
    Enfant e;
    char tampon[4096];
    ssize_t lus;
    while ((lus = read(tube[0], tampon, sizeof tampon)) > 0) e.ligne.append(tampon, lus);
    close(tube[0]);
    int statut = 0;
    rusage usage{};
    wait4(pid, &statut, 0, &usage);
    e.memoire_ko = usage.ru_maxrss;
    e.reussi = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    if (!e.ligne.empty() && e.ligne.back() == '\n') e.ligne.pop_back();
    return e;
}

}  // namespace banc
