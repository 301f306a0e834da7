#include "moteur/table_solutions.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "moteur/erreur.h"

namespace moteur {

namespace {

// A partial distribution is summed up by the groups given out so far, per level: two partial
// distributions with the same sums have the same completions. The number of completions of
// each such state is counted once (dynamic programme over the teachers, in the order of the
// canonical key), and solution i is found by walking down from the first teacher, skipping
// whole branches by their counts.
//
// A state is keyed by its sums, either packed into one integer (mixed radix over the groups to
// cover) or, when they do not fit, kept as they are.

struct CodeEntier {
    using Cle = std::uint64_t;
    using Hachage = std::hash<std::uint64_t>;
    std::vector<std::vector<Cle>> codes;  // per teacher and assignment

    Cle enfant(Cle parent, std::size_t enseignant, std::size_t affectation,
               const std::vector<std::int64_t>&) const {
        return parent + codes[enseignant][affectation];
    }
};

struct CodeVecteur {
    using Cle = std::vector<std::int64_t>;
    struct Hachage {
        std::size_t operator()(const Cle& cle) const {
            std::size_t h = 0;
            for (std::int64_t v : cle)
                h = (h * 1000003u) ^ (static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull);
            return h;
        }
    };

    Cle enfant(const Cle&, std::size_t, std::size_t, const std::vector<std::int64_t>& u) const {
        return u;
    }
};

const char* const MESSAGE_DEPASSEMENT =
    "Le nombre de solutions dépasse la capacité de comptage (plus de 18446744073709551615 "
    "solutions) : ajoutez des contraintes pour le réduire.";

template <typename Code>
class SourceRecherche final : public ListeSolutions::Source {
    using Cle = typename Code::Cle;

  public:
    SourceRecherche(DonneesSolutions donnees, Code code, Cle depart)
        : d_(std::move(donnees)), code_(std::move(code)), depart_(std::move(depart)) {
        preparer_bornes();
        memo_.resize(d_.enseignants.size() + 1);
        std::vector<std::int64_t> u(d_.niveaux.size(), 0);
        total_ = compter(0, depart_, u);
        // Only states with completions are looked up again.
        for (auto& table : memo_) std::erase_if(table, [](const auto& e) { return e.second == 0; });
    }

    std::uint64_t taille() const override { return total_; }

    Solution solution(std::uint64_t index) const override {
        if (index >= total_) throw std::out_of_range("indice de solution hors limites");
        if (dernier_ && index == dernier_->index + 1)
            avancer(*dernier_);
        else if (!dernier_ || index != dernier_->index)
            dernier_ = chemin(index);
        Solution sol;
        for (std::size_t j = 0; j < d_.enseignants.size(); ++j) {
            const auto& d = d_.affectations[j][dernier_->choix[j]];
            AffectationEnseignant& grp = sol[d_.enseignants[j]];
            for (std::size_t n = 0; n < d_.niveaux.size(); ++n) grp[d_.niveaux[n]] = d[n];
        }
        return sol;
    }

  private:
    // Per depth, bounds on what the remaining teachers can still take of each level, and in
    // all: a state outside them has no completion and is not stored.
    void preparer_bornes() {
        const std::size_t k = d_.enseignants.size(), l = d_.niveaux.size();
        min_.assign(k + 1, std::vector<std::int64_t>(l, 0));
        max_.assign(k + 1, std::vector<std::int64_t>(l, 0));
        min_total_.assign(k + 1, 0);
        max_total_.assign(k + 1, 0);
        for (std::size_t j = k; j-- > 0;) {
            std::int64_t petit_total = std::numeric_limits<std::int64_t>::max(), grand_total = 0;
            for (std::size_t n = 0; n < l; ++n) {
                std::int64_t petit = std::numeric_limits<std::int64_t>::max(), grand = 0;
                for (const auto& d : d_.affectations[j]) {
                    petit = std::min(petit, d[n]);
                    grand = std::max(grand, d[n]);
                }
                min_[j][n] = min_[j + 1][n] + petit;
                max_[j][n] = max_[j + 1][n] + grand;
            }
            for (const auto& d : d_.affectations[j]) {
                std::int64_t somme = 0;
                for (std::int64_t c : d) somme += c;
                petit_total = std::min(petit_total, somme);
                grand_total = std::max(grand_total, somme);
            }
            min_total_[j] = min_total_[j + 1] + petit_total;
            max_total_[j] = max_total_[j + 1] + grand_total;
        }
    }

    bool plausible(std::size_t j, const std::vector<std::int64_t>& u) const {
        std::int64_t reste_total = 0;
        for (std::size_t n = 0; n < u.size(); ++n) {
            const std::int64_t reste = d_.effectifs[n] - u[n];
            if (reste < min_[j][n] || reste > max_[j][n]) return false;
            reste_total += reste;
        }
        return min_total_[j] <= reste_total && reste_total <= max_total_[j];
    }

    bool ajouter_si_possible(std::vector<std::int64_t>& u,
                             const std::vector<std::int64_t>& d) const {
        for (std::size_t n = 0; n < u.size(); ++n)
            if (d[n] > d_.effectifs[n] - u[n]) return false;
        for (std::size_t n = 0; n < u.size(); ++n) u[n] += d[n];
        return true;
    }

    static void retirer(std::vector<std::int64_t>& u, const std::vector<std::int64_t>& d) {
        for (std::size_t n = 0; n < u.size(); ++n) u[n] -= d[n];
    }

    // The path to one solution: each teacher's choice, and the groups given out and the state
    // key before each teacher.
    struct Chemin {
        std::uint64_t index = 0;
        std::vector<std::size_t> choix;
        std::vector<std::vector<std::int64_t>> donnes;
        std::vector<Cle> cles;
    };

    // Walks down from the first teacher, skipping whole branches by their counts.
    Chemin chemin(std::uint64_t index) const {
        const std::size_t k = d_.enseignants.size();
        Chemin c;
        c.index = index;
        c.choix.assign(k, 0);
        c.donnes.assign(k + 1, std::vector<std::int64_t>(d_.niveaux.size(), 0));
        c.cles.assign(k + 1, depart_);
        for (std::size_t j = 0; j < k; ++j) {
            const auto& liste = d_.affectations[j];
            for (std::size_t a = 0; a < liste.size(); ++a) {
                if (!prendre(c, j, a)) continue;
                const std::uint64_t n = completions(j + 1, c.cles[j + 1], c.donnes[j + 1]);
                if (index < n) break;
                index -= n;
            }
        }
        return c;
    }

    // Gives teacher j its assignment a on the path, when it fits what is left.
    bool prendre(Chemin& c, std::size_t j, std::size_t a) const {
        const auto& d = d_.affectations[j][a];
        const auto& avant = c.donnes[j];
        auto& apres = c.donnes[j + 1];
        for (std::size_t n = 0; n < d.size(); ++n) {
            if (d[n] > d_.effectifs[n] - avant[n]) return false;
            apres[n] = avant[n] + d[n];
        }
        c.choix[j] = a;
        c.cles[j + 1] = code_.enfant(c.cles[j], j, a, apres);
        return true;
    }

    // The first completion from teacher j on, with j's choice from `debut` on.
    bool premiere_depuis(Chemin& c, std::size_t j, std::size_t debut) const {
        const auto& liste = d_.affectations[j];
        for (std::size_t a = debut; a < liste.size(); ++a) {
            if (!prendre(c, j, a) || completions(j + 1, c.cles[j + 1], c.donnes[j + 1]) == 0)
                continue;
            return j + 1 == d_.enseignants.size() || premiere_depuis(c, j + 1, 0);
        }
        return false;
    }

    // The next solution in order: the deepest teacher that can move to a later choice does,
    // and every teacher after it takes its first.
    void avancer(Chemin& c) const {
        for (std::size_t j = d_.enseignants.size(); j-- > 0;) {
            if (premiere_depuis(c, j, c.choix[j] + 1)) {
                ++c.index;
                return;
            }
        }
        throw std::logic_error("pas de solution suivante");
    }

    std::uint64_t compter(std::size_t j, const Cle& cle, std::vector<std::int64_t>& u) {
        if (!plausible(j, u)) return 0;
        if (j == d_.enseignants.size()) return 1;  // plausible there means every level covered
        auto& table = memo_[j];
        if (auto it = table.find(cle); it != table.end()) return it->second;
        std::uint64_t total = 0;
        const auto& liste = d_.affectations[j];
        for (std::size_t a = 0; a < liste.size(); ++a) {
            if (!ajouter_si_possible(u, liste[a])) continue;
            const std::uint64_t n = compter(j + 1, code_.enfant(cle, j, a, u), u);
            retirer(u, liste[a]);
            if (__builtin_add_overflow(total, n, &total)) throw Erreur(MESSAGE_DEPASSEMENT);
        }
        table.emplace(cle, total);
        return total;
    }

    // Completions of a state that the count has met (absent: none).
    std::uint64_t completions(std::size_t j, const Cle& cle,
                              const std::vector<std::int64_t>& u) const {
        if (!plausible(j, u)) return 0;
        if (j == d_.enseignants.size()) return 1;
        const auto& table = memo_[j];
        auto it = table.find(cle);
        return it == table.end() ? 0 : it->second;
    }

    DonneesSolutions d_;
    Code code_;
    Cle depart_;
    std::vector<std::vector<std::int64_t>> min_, max_;
    std::vector<std::int64_t> min_total_, max_total_;
    std::vector<std::unordered_map<Cle, std::uint64_t, typename Code::Hachage>> memo_;
    std::uint64_t total_ = 0;
    // The path of the solution given last: solutions are mostly asked for in order (a window,
    // a report), and the next one differs in its last teachers only. Not thread-safe, like the
    // rest of the engine.
    mutable std::optional<Chemin> dernier_;
};

// A list with no solution.
class SourceVide final : public ListeSolutions::Source {
  public:
    std::uint64_t taille() const override { return 0; }
    Solution solution(std::uint64_t) const override {
        throw std::out_of_range("indice de solution hors limites");
    }
};

}  // namespace

ListeSolutions construire_liste_solutions(DonneesSolutions donnees) {
    // Ascending counts make the walk follow the canonical order; a teacher's assignments are
    // distinct, but a caller may pass repeats.
    for (auto& liste : donnees.affectations) {
        std::sort(liste.begin(), liste.end());
        liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
    }
    const std::size_t l = donnees.niveaux.size();
    const auto vide = [] { return ListeSolutions(std::make_shared<const SourceVide>()); };
    for (const auto& liste : donnees.affectations)
        if (liste.empty()) return vide();
    // Groups to cover that no teacher could take leave nothing to count.
    for (std::size_t n = 0; n < l; ++n) {
        std::int64_t possible = 0;
        for (const auto& liste : donnees.affectations) {
            std::int64_t grand = 0;
            for (const auto& d : liste) grand = std::max(grand, d[n]);
            possible += grand;
        }
        if (donnees.effectifs[n] < 0 || donnees.effectifs[n] > possible) return vide();
    }

    // Mixed radix over the groups to cover, when the product fits in 64 bits.
    std::vector<std::uint64_t> poids(l, 0);
    std::uint64_t produit = 1;
    bool tient = true;
    for (std::size_t n = 0; n < l && tient; ++n) {
        poids[n] = produit;
        tient = !__builtin_mul_overflow(
            produit, static_cast<std::uint64_t>(donnees.effectifs[n]) + 1, &produit);
    }
    if (tient) {
        CodeEntier code;
        for (const auto& liste : donnees.affectations) {
            auto& codes = code.codes.emplace_back();
            for (const auto& d : liste) {
                std::uint64_t c = 0;
                for (std::size_t n = 0; n < l; ++n)
                    c += static_cast<std::uint64_t>(d[n]) * poids[n];
                codes.push_back(c);
            }
        }
        return ListeSolutions(std::make_shared<const SourceRecherche<CodeEntier>>(
            std::move(donnees), std::move(code), 0));
    }
    return ListeSolutions(std::make_shared<const SourceRecherche<CodeVecteur>>(
        std::move(donnees), CodeVecteur{}, std::vector<std::int64_t>(l, 0)));
}

}  // namespace moteur
