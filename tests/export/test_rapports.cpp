/*
 * Checks the content of the text and CSV reports. Some tests compare whole reports with stored
 * references, others look at chosen lines: column widths, display limits, hours and schedules. The
 * writers take the solutions as an argument but read the department from the global engine state,
 * so a test loads or alters that state before calling the fixture's helpers, which write to memory
 * under a fixed clock. The last test starts from a real search and compares a view's reports with
 * the plain ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "departement.h"
#include "export/colonnes.h"
#include "export/rapport_csv.h"
#include "export/rapport_texte.h"
#include "moteur/departement/etat.h"
#include "moteur/nombres.h"
#include "moteur/recherche.h"
#include "moteur/vue/vue_solutions.h"

using moteur::ListeSolutions;

namespace {

// Only resets the engine state; each test loads the department it needs, and one of them relies on
// the state being empty.
class Rapports : public ::testing::Test {
  protected:
    void SetUp() override { moteur::reinitialiser_etat(); }
    void TearDown() override { moteur::reinitialiser_etat(); }

    // Returns the whole text report as a string. The fixed clock keeps its date line the same from
    // run to run, without which no comparison with a reference could hold.
    static std::string texte(const ListeSolutions& solutions,
                             const moteur::ContraintesUtilisateur& contraintes = {},
                             const std::string& etablissement = "",
                             const std::string& matiere = "") {
        std::ostringstream flux;
        rapports::ecrire_texte(flux, solutions, contraintes, SOUHAITS, NB_MAX, etablissement,
                               matiere, rapports::horloge_fixe(essais::moment_fixe()));
        return flux.str();
    }

    static std::string csv(const ListeSolutions& solutions,
                           const moteur::ContraintesUtilisateur& contraintes = {},
                           const std::string& etablissement = "", const std::string& matiere = "") {
        std::ostringstream flux;
        rapports::ecrire_csv(flux, solutions, contraintes, SOUHAITS, NB_MAX, etablissement, matiere,
                             rapports::horloge_fixe(essais::moment_fixe()));
        return flux.str();
    }

    // Accepted by the writers and not written.
    inline static const moteur::NiveauxSouhaites SOUHAITS{{"Martin", "6e"},
                                                          {"Élodie", std::nullopt}};
    inline static const moteur::NbNiveauxMax NB_MAX{{"Martin", 2}};
};

// Cuts a text at each terminator `fin`, without keeping it. The terminator ends a line rather than
// separating two, so "a\n\n" gives "a" and "", and a text without a final terminator fails the
// check below and loses its last piece.
std::vector<std::string> lignes(const std::string& texte, const std::string& fin = "\n") {
    std::vector<std::string> resultat;
    std::size_t debut = 0;
    for (std::size_t pos; (pos = texte.find(fin, debut)) != std::string::npos;
         debut = pos + fin.size())
        resultat.push_back(texte.substr(debut, pos - debut));
    EXPECT_EQ(debut, texte.size()) << "la dernière ligne n'est pas terminée";
    return resultat;
}

// Counts the lines that begin with `debut`. The search from the end is limited to position 0, so a
// match further along the line does not count.
std::size_t compter(const std::vector<std::string>& lignes, const std::string& debut) {
    std::size_t nombre = 0;
    for (const auto& ligne : lignes)
        if (ligne.rfind(debut, 0) == 0) ++nombre;
    return nombre;
}

// Solutions made on demand that counts what it rebuilds, like the search's own list.
class SourceComptee final : public ListeSolutions::Source {
  public:
    // The announced size may be far beyond what could be stored, since solutions are made only
    // when asked for.
    explicit SourceComptee(moteur::Nombre taille) : taille_(std::move(taille)) {}
    moteur::Nombre taille() const override { return taille_; }
    // Any index is brought back to 1 to 7 numbered solutions, of which the last is returned: index
    // 9 gives 9 % 7 = 2, so the third. The remainder is taken before the conversion to a machine
    // integer, which a huge index would not fit.
    moteur::Solution solution(const moteur::Nombre& index) const override {
        ++reconstruites;
        return essais::solutions_numerotees(1 + moteur::Nombre(index % 7).get_ui()).back();
    }
    // Mutable because `solution` is const; a test sets it back to zero between two reports.
    mutable std::uint64_t reconstruites = 0;

  private:
    moteur::Nombre taille_;
};

}  // namespace

TEST_F(Rapports, PetitDepartementCommeLaReference) {
    essais::charger_petit_departement();
    const auto solutions = ListeSolutions::depuis(essais::solutions_petit_departement());
    const auto contraintes = essais::contraintes_petit_departement();
    essais::comparer_a_reference(
        texte(solutions, contraintes, "Collège Jean Moulin", "Physique/Chimie"),
        "petit_departement.txt");
    essais::comparer_a_reference(
        csv(solutions, contraintes, "Collège Jean Moulin", "Physique/Chimie"),
        "petit_departement.csv");
}

TEST_F(Rapports, AucuneSolutionSansEtablissementNiMatiere) {
    essais::charger_petit_departement();
    const auto contraintes = essais::contraintes_petit_departement();
    essais::comparer_a_reference(texte({}, contraintes), "aucune_solution.txt");
    essais::comparer_a_reference(csv({}, contraintes), "aucune_solution.csv");
}

// One more than the 50 solutions the text report shows, the smallest count that brings out its
// limit lines.
TEST_F(Rapports, CinquanteEtUneSolutionsDansLeTexte) {
    essais::charger_petit_departement();
    essais::comparer_a_reference(
        texte(ListeSolutions::depuis(essais::solutions_numerotees(51)),
              essais::contraintes_petit_departement(), "Collège Jean Moulin", "Mathématiques"),
        "cinquante_et_une.txt");
}

// No department is loaded: there are two solutions, both empty, and neither a level nor a teacher
// to make columns and rows from.
TEST_F(Rapports, MoteurSansNiveauNiEnseignant) {
    const auto solutions = ListeSolutions::depuis({{}, {}});
    essais::comparer_a_reference(texte(solutions, {}, "Collège Est", "Maths"), "sans_niveau.txt");
    essais::comparer_a_reference(csv(solutions, {}, "Collège Est", "Maths"), "sans_niveau.csv");
}

// The commas and quotes in the school and subject names call for quoting in the CSV, while the
// text report gets the same names.
TEST_F(Rapports, NomsLongsVirgulesEtGuillemets) {
    essais::charger_noms_speciaux();
    const auto solutions = ListeSolutions::depuis(essais::solutions_noms_speciaux());
    const auto contraintes = essais::contraintes_noms_speciaux();
    essais::comparer_a_reference(
        texte(solutions, contraintes, "Lycée Nord, site B", "Physique \"PC\""),
        "noms_speciaux.txt");
    essais::comparer_a_reference(
        csv(solutions, contraintes, "Lycée Nord, site B", "Physique \"PC\""), "noms_speciaux.csv");
}

TEST_F(Rapports, LargeursDuTableauDeSolution) {
    essais::charger_petit_departement();
    const auto l = lignes(texte(ListeSolutions::depuis(essais::solutions_petit_departement())));
    auto it = std::find(l.begin(), l.end(), "--- Solution 1 ---");
    // The lines after the heading are reached by offset from this iterator, so the test stops here
    // if the heading is not found.
    ASSERT_NE(it, l.end());
    // Four levels: heading 51, rules 50, teacher rows 52, sums 36 (in characters).
    EXPECT_EQ(rapports::nb_caracteres(it[1]), 51u) << it[1];
    EXPECT_EQ(it[2], std::string(50, '-'));
    // Measured in characters because "Élodie" has one more byte than characters; the sum rows
    // below are measured in bytes.
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(rapports::nb_caracteres(it[i]), 52u) << it[i];
    EXPECT_EQ(it[6], std::string(50, '-'));
    EXPECT_EQ(it[7].size(), 36u);
    EXPECT_EQ(it[8].size(), 36u);
    // The hours are 2 × 4.5 + 1 × 4 + 1 × 4.0 = 17.0, and the 3 counts the levels with at least
    // one group. The widths add up as 12 for the name, 4 × 6 for the levels, then 8 and 8, which
    // makes 52; the sum rows stop after the levels, at 36.
    EXPECT_EQ(it[4], "Élodie           2     1     1     0    17.0       3");
}

// At the limit itself nothing is left out, so neither the line announcing a partial display nor
// the closing count of hidden solutions may appear.
TEST_F(Rapports, CinquanteSolutionsSansLigneDeLimite) {
    essais::charger_petit_departement();
    const auto l = lignes(texte(ListeSolutions::depuis(essais::solutions_numerotees(50))));
    EXPECT_EQ(compter(l, "--- Solution "), 50u);
    EXPECT_EQ(compter(l, "Affichage des"), 0u);
    EXPECT_EQ(compter(l, "... "), 0u);
    EXPECT_EQ(l.back(), "");
    // A block takes ten lines: title, column heading, rule, three teachers, rule, two sums and the
    // blank line that ends the report.
    EXPECT_EQ(l[l.size() - 10], "--- Solution 50 ---");
}

TEST_F(Rapports, MilleSolutionsDansLeCsv) {
    essais::charger_petit_departement();
    const auto l = lignes(csv(ListeSolutions::depuis(essais::solutions_numerotees(1000))), "\r\n");
    EXPECT_EQ(compter(l, "SOLUTION "), 1000u);
    EXPECT_EQ(compter(l, "Affichage des"), 0u);
    EXPECT_EQ(compter(l, "... "), 0u);
    // The CSV report has no blank line after its last block when all solutions are shown. The two
    // empty cells at the end stand under the hours and level-count columns.
    EXPECT_EQ(l.back(), ",ATTENDUS,4,3,3,2,,");
}

TEST_F(Rapports, MilleEtUneSolutionsDansLeCsv) {
    essais::charger_petit_departement();
    const std::string contenu = csv(ListeSolutions::depuis(essais::solutions_numerotees(1001)));
    const auto l = lignes(contenu, "\r\n");
    EXPECT_EQ(compter(l, "SOLUTION "), 1000u);
    // The first line feed must belong to the first CRLF pair, so no bare line feed comes before
    // it.
    EXPECT_EQ(contenu.find('\n'), contenu.find("\r\n") + 1);

    auto resultats = std::find(l.begin(), l.end(), "RÉSULTATS");
    ASSERT_NE(resultats, l.end());
    const std::vector<std::string> debut(resultats, resultats + 6);
    EXPECT_EQ(debut, (std::vector<std::string>{"RÉSULTATS", "Nombre total de solutions,1001", "",
                                               "Affichage des 1000 premières solutions sur 1001",
                                               "", "SOLUTION 1"}));
    // The last ten rows: the whole final block, then the count of what is hidden, 1001 - 1000 = 1.
    // The sums can be checked by column, for instance 4e: 8 + 0 + 3 = 11.
    const std::vector<std::string> fin(l.end() - 10, l.end());
    EXPECT_EQ(fin, (std::vector<std::string>{
                       "", "SOLUTION 1000", ",Enseignant,6e,5e,4e,3e,Total heures,Nb niveaux",
                       ",Martin,0,0,8,2,41.0,2", ",Élodie,2,1,0,0,13.0,2", ",Durand,0,3,3,0,24.0,2",
                       ",TOTAUX,2,4,11,2,,", ",ATTENDUS,4,3,3,2,,", "",
                       "... 1 autres solutions non affichées"}));
    // Every row of a block has 2 + 4 levels + 2 cells.
    for (auto it = resultats; it != l.end(); ++it)
        if (it->rfind(",", 0) == 0) {
            // Eight cells make seven commas. Counting them directly works because no name in this
            // department contains a comma, and block rows are recognised by their empty first
            // cell.
            EXPECT_EQ(std::count(it->begin(), it->end(), ','), 7) << *it;
        }
}

// Counts of any size are written with all their digits.
TEST_F(Rapports, SeulesLesSolutionsMontreesSontReconstruites) {
    essais::charger_petit_departement();
    struct Cas {
        // The total, then what remains after the 50 solutions of the text and the 1000 of the CSV,
        // held as strings because two of the totals do not fit in 64 bits.
        const char *nombre, *moins_50, *moins_1000;
    } cas[] = {
        {"1000000000000", "999999999950", "999999999000"},
        {"18446744073709551616", "18446744073709551566", "18446744073709550616"},  // 2^64
        {"123456789012345678901234", "123456789012345678901184", "123456789012345678900234"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nombre);
        // The test keeps its own pointer to the source so that it can read the counter after
        // handing the source to the list.
        const auto source = std::make_shared<SourceComptee>(moteur::Nombre(c.nombre));
        const ListeSolutions solutions(source);

        const auto l_texte = lignes(texte(solutions));
        // An exact count: rebuilding a displayed solution twice, or looking at one beyond the
        // limit, would fail here.
        EXPECT_EQ(source->reconstruites, 50u);
        EXPECT_EQ(compter(l_texte, std::string("Nombre total de solutions : ") + c.nombre), 1u);
        EXPECT_EQ(
            compter(l_texte, std::string("Affichage des 50 premières solutions sur ") + c.nombre),
            1u);
        EXPECT_EQ(l_texte.back(),
                  std::string("... ") + c.moins_50 + " autres solutions non affichées");

        // Without this the CSV count would include the 50 solutions rebuilt for the text.
        source->reconstruites = 0;
        const auto l_csv = lignes(csv(solutions), "\r\n");
        EXPECT_EQ(source->reconstruites, 1000u);
        EXPECT_EQ(compter(l_csv, std::string("Nombre total de solutions,") + c.nombre), 1u);
        EXPECT_EQ(
            compter(l_csv, std::string("Affichage des 1000 premières solutions sur ") + c.nombre),
            1u);
        EXPECT_EQ(l_csv.back(),
                  std::string("... ") + c.moins_1000 + " autres solutions non affichées");
    }
}

TEST_F(Rapports, HeuresTellesQueLeMoteurLesTient) {
    essais::charger_petit_departement();
    const std::string t = texte({});
    // The three levels show the three ways hours are held: 4.5, the integer 4 and the decimal 4.0.
    // The last two are equal in value but must not be written alike.
    EXPECT_NE(t.find("\n6e       4.5      4          2              \n"), std::string::npos);
    EXPECT_NE(t.find("\n5e       4        3          2              \n"), std::string::npos);
    EXPECT_NE(t.find("\n4e       4.0      3          3              \n"), std::string::npos);
    // The sum of the groups of the four levels: 4 + 3 + 3 + 2 = 12.
    EXPECT_NE(t.find("\nTotal             12        \n"), std::string::npos);
    const std::string c = csv({});
    EXPECT_NE(c.find("\r\n5e,4,3,2\r\n4e,4.0,3,3\r\n"), std::string::npos);
    EXPECT_NE(c.find("\r\nTotal,,12,\r\n"), std::string::npos);
}

TEST_F(Rapports, RepartitionsEtHoraires) {
    essais::charger_petit_departement();
    auto& data = moteur::etat().data;
    data.at("Martin")->contrainte_repartition = moteur::Valeur::array();  // empty: no split
    // With zero additional hours the schedule is written as the base alone, without the "supp."
    // part.
    data.at("Élodie")->horaire = {18.0, 0.0};
    data.at("Durand")->contrainte_repartition = moteur::Valeur::parse("[6, 10.0]");
    const std::string t = texte({});
    // The blank line right after the schedule shows that an empty split gets no line at all in the
    // text, whereas the CSV below fills the cell with "Aucune".
    EXPECT_NE(t.find("\nMartin :\n  Horaire : 18.0h\n\n"), std::string::npos);
    EXPECT_NE(t.find("\nÉlodie :\n  Horaire : 18.0h\n\n"), std::string::npos);
    // The block hours as held: 6 and 10.0.
    EXPECT_NE(t.find("\n  Contrainte répartition : 6h + 10.0h\n"), std::string::npos);
    const std::string c = csv({});
    EXPECT_NE(c.find("\r\nMartin,18.0h,Aucune\r\n"), std::string::npos);
    // The 16.0 h schedule matches the two blocks, 6 + 10.0, while each block keeps its own way of
    // being written.
    EXPECT_NE(c.find("\r\nDurand,16.0h,6h + 10.0h\r\n"), std::string::npos);
}

TEST_F(Rapports, EtatLuAuMomentDEcrire) {
    essais::charger_petit_departement();
    const auto solutions = ListeSolutions::depuis(essais::solutions_petit_departement());
    // Changed after the list of solutions was made, so the new values can reach the report only if
    // the writers read the state at the moment of writing.
    moteur::etat().data.at("Martin")->horaire = {20.0, 1.5};
    moteur::etat().nb_niveaux_max_effectif = 2;
    const std::string t = texte(solutions);
    EXPECT_NE(t.find("\n  Horaire : 20.0h + 1.5h supp.\n"), std::string::npos);
    EXPECT_NE(t.find("\n  Nombre max effectif : 2\n"), std::string::npos);
    // Only the schedule was replaced: the split still reads 9.0 + 9.0 although the base is now
    // 20.0.
    EXPECT_NE(csv(solutions).find("\r\nMartin,20.0h + 1.5h supp.,9.0h + 9.0h\r\n"),
              std::string::npos);
}

// A view of a real search of the small department: with neither pins nor sort, both reports
// are the search's own; with them, each report is the plain report of the view's list with
// the sort and the pins named under the date.
TEST_F(Rapports, RapportsDUneVue) {
    essais::charger_petit_departement();
    const auto& etat = moteur::etat();
    // Every teacher gets an entry, and one per level in the constraints, all left empty, so the
    // search is held back only by the department itself.
    moteur::ContraintesUtilisateur contraintes;
    moteur::NiveauxSouhaites souhaits;
    moteur::NbNiveauxMax limites;
    for (const auto& e : etat.enseignants) {
        for (const auto& n : etat.niveaux) contraintes[e][n] = {};
        souhaits[e] = std::nullopt;
        limites[e] = std::nullopt;
    }
    moteur::VueSolutions vue(moteur::rechercher_solutions(contraintes, souhaits, limites));
    // With a single solution no pin could leave anything out, and the second half of the test
    // would have nothing to show.
    ASSERT_GT(vue.size(), 1u);
    // Captures the view by reference: the same call gives the plain reports now, and the pinned
    // and sorted ones once the view has changed.
    const auto rapports_de_la_vue = [&] {
        std::ostringstream t, c;
        const auto horloge = rapports::horloge_fixe(essais::moment_fixe());
        rapports::ecrire_texte_vue(t, vue, contraintes, SOUHAITS, NB_MAX, "", "Maths", horloge);
        rapports::ecrire_csv_vue(c, vue, contraintes, SOUHAITS, NB_MAX, "", "Maths", horloge);
        return std::pair{t.str(), c.str()};
    };
    auto [t, c] = rapports_de_la_vue();
    EXPECT_EQ(t, texte(vue.toutes(), contraintes, "", "Maths"));
    EXPECT_EQ(c, csv(vue.toutes(), contraintes, "", "Maths"));

    // Pin a value that leaves some solutions out.
    const moteur::Synthese& synthese = vue.synthese();
    // Looks for the first cell whose value is not forced and pins it to its largest value. A
    // forced cell would be useless here, as pinning it excludes no solution; both loops stop as
    // soon as a pin is found.
    std::optional<moteur::Fixation> fixation;
    for (std::size_t e = 0; e < synthese.enseignants.size() && !fixation; ++e)
        for (std::size_t n = 0; n < synthese.niveaux.size() && !fixation; ++n)
            if (!synthese.cases[e][n].forcee())
                fixation = moteur::Fixation{synthese.enseignants[e], synthese.niveaux[n],
                                            synthese.cases[e][n].max};
    ASSERT_TRUE(fixation);
    vue.fixer(*fixation);
    vue.trier(moteur::Tri::niveaux);
    // Confirms that the pin really removed solutions; otherwise the comparison below would only
    // test the sort.
    ASSERT_LT(vue.size(), vue.toutes().size());
    std::tie(t, c) = rapports_de_la_vue();
    const std::string fixe = fixation->enseignant + ", " + std::to_string(fixation->groupes) +
                             " groupe(s) de " + fixation->niveau;
    // The expected report is the plain one for the view's list, with the two extra lines inserted
    // just after the date line. Any other difference between the two reports makes the comparison
    // fail.
    std::string attendu = texte(vue.liste(), contraintes, "", "Maths");
    const std::string date = "Date : 05/03/2024 08:07:09\n";
    attendu.insert(attendu.find(date) + date.size(),
                   "Tri : Moins de niveaux par enseignant\nFixé : " + fixe + "\n");
    // The total announced is that of the view after pinning, not that of the whole search.
    EXPECT_EQ(t, attendu);
    EXPECT_NE(t.find("Nombre total de solutions : " + nombres::entier(vue.size()) + "\n"),
              std::string::npos);
    attendu = csv(vue.liste(), contraintes, "", "Maths");
    const std::string date_csv = "Date,05/03/2024 08:07:09\r\n";
    // The description of the pin contains a comma after the teacher's name, so in the CSV it has
    // to be a quoted cell.
    attendu.insert(attendu.find(date_csv) + date_csv.size(),
                   "Tri,Moins de niveaux par enseignant\r\nFixé,\"" + fixe + "\"\r\n");
    EXPECT_EQ(c, attendu);
}
