#include "document/membre_document.h"

#include <vector>

#include "document/preferences.h"
#include "moteur/erreur.h"

namespace document {

namespace {

// Where one top-level member stands in the text: from its key's opening quote to the end of
// its value.
struct Membre {
    std::string cle;
    std::size_t debut = 0;
    std::size_t debut_valeur = 0;
    std::size_t fin = 0;
};

// The top-level members of a text that parses as JSON, and the positions of the object's
// braces.
class Lecteur {
  public:
    explicit Lecteur(std::string_view texte) : t_(texte) {}

    void lire() {
        constexpr std::string_view bom = "\xEF\xBB\xBF";
        if (t_.substr(0, bom.size()) == bom) i_ = bom.size();
        blancs();
        if (i_ >= t_.size() || t_[i_] != '{')
            throw moteur::Erreur("Le document n'est pas un objet JSON");
        ouverture = i_++;
        blancs();
        while (t_[i_] != '}') {
            Membre m;
            m.debut = i_;
            chaine();
            m.cle = analyser(t_.substr(m.debut, i_ - m.debut)).get<std::string>();
            blancs();
            ++i_;  // ':'
            blancs();
            m.debut_valeur = i_;
            valeur();
            m.fin = i_;
            membres.push_back(std::move(m));
            blancs();
            if (t_[i_] == ',') {
                ++i_;
                blancs();
            }
        }
        fermeture = i_;
    }

    std::vector<Membre> membres;
    std::size_t ouverture = 0, fermeture = 0;

  private:
    void blancs() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }
    // From an opening quote to just after its closing one.
    void chaine() {
        for (++i_; t_[i_] != '"'; ++i_)
            if (t_[i_] == '\\') ++i_;
        ++i_;
    }
    void valeur() {
        if (t_[i_] == '"') return chaine();
        if (t_[i_] == '{' || t_[i_] == '[') {
            int profondeur = 0;
            do {
                if (t_[i_] == '"') {
                    chaine();
                    continue;
                }
                if (t_[i_] == '{' || t_[i_] == '[') ++profondeur;
                if (t_[i_] == '}' || t_[i_] == ']') --profondeur;
                ++i_;
            } while (profondeur > 0);
            return;
        }
        while (i_ < t_.size() &&
               std::string_view(",}] \t\n\r").find(t_[i_]) == std::string_view::npos)
            ++i_;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

// The member as the writer writes it one level down: its lines indented by four more spaces.
std::string texte_membre(const std::string& cle, const moteur::Valeur& valeur) {
    std::string texte = texte_document(moteur::Valeur(cle)) + ": ";
    for (const char c : texte_document(valeur)) {
        texte += c;
        if (c == '\n') texte += "    ";
    }
    return texte;
}

}  // namespace

std::string avec_membre(std::string_view texte, const std::string& cle,
                        const std::optional<moteur::Valeur>& valeur) {
    // Only a text that parses is walked: the walk then needs no checks of its own.
    analyser(texte);
    Lecteur lecteur(texte);
    lecteur.lire();
    const auto& membres = lecteur.membres;
    std::string resultat(texte);
    std::size_t m = 0;
    while (m < membres.size() && membres[m].cle != cle) ++m;
    if (m < membres.size()) {
        const Membre& membre = membres[m];
        if (valeur)
            return resultat.replace(membre.debut, membre.fin - membre.debut,
                                    texte_membre(cle, *valeur));
        // With the separator before it, or after it when it comes first.
        if (m > 0) return resultat.erase(membres[m - 1].fin, membre.fin - membres[m - 1].fin);
        if (m + 1 < membres.size())
            return resultat.erase(membre.debut, membres[1].debut - membre.debut);
        return resultat.erase(lecteur.ouverture + 1, lecteur.fermeture - lecteur.ouverture - 1);
    }
    if (!valeur) return resultat;
    if (membres.empty())
        return resultat.replace(lecteur.ouverture + 1, lecteur.fermeture - lecteur.ouverture - 1,
                                "\n    " + texte_membre(cle, *valeur) + "\n");
    return resultat.insert(membres.back().fin, ",\n    " + texte_membre(cle, *valeur));
}

}  // namespace document
