// The command line takes the window's steps before a search: for the same document, its
// reports equal those that the results window exports after a search from the constraints
// window.

#include <sys/wait.h>

#include <cstdlib>

#include "interface/fenetre_resultats.h"
#include "outils_contraintes.h"

namespace {

class RechercheLigneDeCommande : public TestContraintes {
  protected:
    // Runs horalis-cli with the arguments; returns its exit code.
    static int executer_cli(const std::vector<std::string>& arguments) {
        std::string commande = apostrophes(HORALIS_CLI);
        for (const auto& a : arguments) commande += " " + apostrophes(a);
        commande += " >/dev/null 2>&1";
        const int statut = std::system(commande.c_str());
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    }

    static std::string apostrophes(const std::string& texte) {
        std::string resultat = "'";
        for (char c : texte) resultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return resultat + "'";
    }

    // The report without its generation date, the one line that differs from run to run.
    static std::string sans_date(const std::string& rapport) {
        std::string resultat;
        std::size_t debut = 0;
        while (debut < rapport.size()) {
            std::size_t fin = rapport.find('\n', debut);
            fin = fin == std::string::npos ? rapport.size() : fin + 1;
            const std::string ligne = rapport.substr(debut, fin - debut);
            if (ligne.find("Date") == std::string::npos) resultat += ligne;
            debut = fin;
        }
        return resultat;
    }
};

}  // namespace

TEST_F(RechercheLigneDeCommande, RapportsEgauxAuxExportsDeLaFenetre) {
    // X is listed without an entry: its row ("18", "0") gives it a record, and the reports list
    // it among the teachers. The header's spaces are trimmed on the way to the reports.
    const std::string texte = R"({"etablissement": "Collège Nord   ", "matiere": " Maths",
        "niveaux": [{"nom": "6e", "heures": 4.5, "groupes": 4, "max_par_enseignant": 5},
                    {"nom": "5e", "heures": 4.5, "groupes": 2, "max_par_enseignant": 2}],
        "enseignants_liste": ["X", "Y"],
        "enseignants": {"Y": {"hp": "9", "hsa": "0", "contrainte_repartition": [4.5, 4.5]}}})";
    auto* fenetre = ouvrir_texte(texte);
    cliquer(fenetre->parent, "🔍 Lancer la recherche");
    attendre_taches();
    ASSERT_FALSE(principale->solutions.empty()) << dialogues.resume().join("\n").toStdString();
    EXPECT_EQ(principale->etablissement, "Collège Nord");
    EXPECT_EQ(principale->matiere, "Maths");

    FenetreResultats resultats(nullptr, dialogues, principale->solutions,
                               principale->contraintes_utilisateur, principale->niveaux_souhaites,
                               principale->nb_niveaux_max_utilisateur, principale->etablissement,
                               principale->matiere);
    attendre_taches();
    const auto txt = dossier / "fenetre.txt", csv = dossier / "fenetre.csv";
    dialogues.fichiers = {QString::fromStdString(txt.string()),
                          QString::fromStdString(csv.string())};
    resultats.exporter_txt();
    attendre_taches();
    resultats.exporter_csv();
    attendre_taches();

    const auto txt_cli = dossier / "cli.txt", csv_cli = dossier / "cli.csv";
    ASSERT_EQ(executer_cli({"resoudre", chemin.string(), "--texte", txt_cli.string(), "--csv",
                            csv_cli.string()}),
              0);
    const std::string rapport = lire(txt);
    EXPECT_NE(rapport.find("\nX :\n  Horaire : 18.0h\n"), std::string::npos) << rapport;
    EXPECT_NE(rapport.find("Établissement : Collège Nord\nMatière : Maths\n"), std::string::npos);
    EXPECT_NE(lire(csv).find("\r\nX,18.0h,Aucune\r\n"), std::string::npos);
    EXPECT_EQ(sans_date(lire(txt_cli)), sans_date(rapport));
    EXPECT_EQ(sans_date(lire(csv_cli)), sans_date(lire(csv)));
}
