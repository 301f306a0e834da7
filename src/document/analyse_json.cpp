#include "document/analyse_json.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "moteur/erreur.h"

namespace document {

using moteur::Valeur;

namespace {

using Membres = Valeur::object_t::Container;

// Objects up to this size find a key by looking through it; larger ones through an index.
constexpr std::size_t CLES_SANS_INDEX = 16;

// The index of a large object's keys: open addressing over (hash, position) pairs, the keys
// themselves staying in the object. One probe in a flat table per key, no allocation per key.
class IndexCles {
  public:
    explicit IndexCles(const Membres& membres) {
        for (std::size_t i = 0; i < membres.size(); ++i)
            chercher_ou_ajouter(membres, membres[i].first, i);
    }

    // The position of `cle` in `membres`; when absent, `position` is recorded for it and
    // nothing is returned.
    std::optional<std::size_t> chercher_ou_ajouter(const Membres& membres, const std::string& cle,
                                                   std::size_t position) {
        if (2 * (nombre_ + 1) > cases_.size()) agrandir();
        const std::uint32_t empreinte = empreinte_de(cle);
        const std::size_t masque = cases_.size() - 1;
        for (std::size_t i = empreinte & masque;; i = (i + 1) & masque) {
            const std::uint64_t valeur = cases_[i];
            if (valeur == 0) {
                cases_[i] = (std::uint64_t{empreinte} << 32) | (position + 1);
                ++nombre_;
                return std::nullopt;
            }
            const std::size_t existant = (valeur & 0xFFFFFFFFu) - 1;
            if ((valeur >> 32) == empreinte && membres[existant].first == cle) return existant;
        }
    }

  private:
    static std::uint32_t empreinte_de(const std::string& cle) {
        const std::size_t h = std::hash<std::string>{}(cle);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    void agrandir() {
        std::vector<std::uint64_t> anciennes(std::max<std::size_t>(64, 2 * cases_.size()), 0);
        anciennes.swap(cases_);
        const std::size_t masque = cases_.size() - 1;
        for (std::uint64_t valeur : anciennes) {
            if (valeur == 0) continue;
            std::size_t i = (valeur >> 32) & masque;
            while (cases_[i] != 0) i = (i + 1) & masque;
            cases_[i] = valeur;
        }
    }

    std::vector<std::uint64_t> cases_;  // 0: empty; else hash << 32 | (position + 1)
    std::size_t nombre_ = 0;
};

// Builds the value from the parser's events. nlohmann's own builder finds each key by a linear
// search of the ordered object, so an object of n keys took n²/2 comparisons.
class Constructeur : public nlohmann::json_sax<Valeur> {
  public:
    Constructeur(Valeur& racine, int profondeur_max, EchecAnalyse& echec)
        : racine_(racine),
          profondeur_max_(static_cast<std::size_t>(profondeur_max)),
          echec_(echec) {}

    bool null() override { return valeur(nullptr); }
    bool boolean(bool v) override { return valeur(v); }
    bool number_integer(number_integer_t v) override { return valeur(v); }
    bool number_unsigned(number_unsigned_t v) override { return valeur(v); }
    bool number_float(number_float_t v, const string_t&) override { return valeur(v); }
    bool string(string_t& v) override { return valeur(std::move(v)); }
    bool binary(binary_t& v) override { return valeur(Valeur::binary(std::move(v))); }

    bool start_object(std::size_t) override { return ouvrir(Valeur::object()); }
    bool start_array(std::size_t) override { return ouvrir(Valeur::array()); }
    bool end_object() override { return fermer(); }
    bool end_array() override { return fermer(); }

    bool key(string_t& cle) override {
        verifier_profondeur();
        Cadre& cadre = pile_.back();
        // The object's members as the plain vector they are: appended without the linear
        // search of ordered_map::emplace, since the key is known to be new.
        Membres& membres = *cadre.conteneur->get_ptr<Valeur::object_t*>();
        if (auto existant = chercher(cadre, membres, cle)) {
            cadre.membre = &membres[*existant].second;
            return true;
        }
        membres.emplace_back(std::move(cle), nullptr);
        cadre.membre = &membres.back().second;
        if (!cadre.index && membres.size() > CLES_SANS_INDEX)
            cadre.index = std::make_unique<IndexCles>(membres);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& erreur) override {
        echec_.position = position > 0 ? position - 1 : 0;
        echec_.description = erreur.what();
        return false;
    }

  private:
    struct Cadre {
        Valeur* conteneur;
        Valeur* membre = nullptr;  // where the next value of an object goes
        std::unique_ptr<IndexCles> index;
    };

    // The depths of nlohmann's callback parser, so that the limit reads as before: an event
    // inside more than `profondeur_max` open containers is refused.
    void verifier_profondeur() const {
        if (pile_.size() > profondeur_max_)
            throw moteur::Erreur("Document trop profondément imbriqué (plus de " +
                                 std::to_string(profondeur_max_) + " niveaux)");
    }

    // The position of `cle` in the object, or nothing; a key found absent in an indexed object
    // is recorded at the end, where it is about to be appended.
    static std::optional<std::size_t> chercher(Cadre& cadre, const Membres& membres,
                                               const std::string& cle) {
        if (cadre.index) return cadre.index->chercher_ou_ajouter(membres, cle, membres.size());
        for (std::size_t i = 0; i < membres.size(); ++i)
            if (membres[i].first == cle) return i;
        return std::nullopt;
    }

    // Where a new value goes: the root, the member whose key was just read, or the end of an
    // array.
    Valeur* place() {
        if (pile_.empty()) return &racine_;
        Cadre& cadre = pile_.back();
        if (cadre.conteneur->is_array()) {
            auto& elements = *cadre.conteneur->get_ptr<Valeur::array_t*>();
            elements.emplace_back();
            return &elements.back();
        }
        return cadre.membre;
    }

    template <typename T>
    bool valeur(T&& v) {
        verifier_profondeur();
        *place() = Valeur(std::forward<T>(v));
        return true;
    }

    bool ouvrir(Valeur conteneur) {
        verifier_profondeur();
        Valeur* cible = place();
        *cible = std::move(conteneur);
        pile_.push_back({cible, nullptr, nullptr});
        return true;
    }

    bool fermer() {
        pile_.pop_back();
        return true;
    }

    Valeur& racine_;
    std::size_t profondeur_max_;
    EchecAnalyse& echec_;
    std::vector<Cadre> pile_;
};

}  // namespace

bool analyser_json(std::string_view texte, int profondeur_max, Valeur& resultat,
                   EchecAnalyse& echec) {
    Valeur valeur;
    Constructeur constructeur(valeur, profondeur_max, echec);
    if (!Valeur::sax_parse(texte, &constructeur)) return false;
    resultat = std::move(valeur);
    return true;
}

}  // namespace document
