// The results window's wishes and reference: "puis par" after "Trier par", the reference chosen
// among kept distributions, from another document or from a CSV report, the wishes met or missed
// in the detail, and the wishes that no best solution meets. What the window shows is checked
// against the whole list of solutions, with the criteria worked out here from their definitions.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <map>

#include "dialogues_scriptes.h"
#include "document/preferences.h"
#include "document/retenues.h"
#include "interface/carnet_retenues.h"
#include "interface/dialogue_comparaison.h"
#include "interface/fenetre_resultats.h"
#include "interface/reference_resultats.h"
#include "interface/retenues_resultats.h"
#include "interface/tri_resultats.h"
#include "moteur/departement/chargement.h"
#include "moteur/departement/etat.h"
#include "moteur/recherche.h"
#include "moteur/vue/rang_solution.h"
#include "outils.h"
#include "petit_departement.h"

namespace {

using moteur::Tri;

QString u(const char* texte) { return QString::fromUtf8(texte); }

class VoeuxResultats : public TestFenetre, protected PetitDepartement {
  protected:
    void SetUp() override {
        TestFenetre::SetUp();
        charger();
        ASSERT_GT(toutes.size(), 10u);
        ASSERT_LT(toutes.size(), 100u);
        // A wants no 6e nor 5e, which the two groups of 4e cannot give; C wants one 4e.
        voeux["A"] = {{"6e", 0}, {"5e", 0}};
        voeux["C"] = {{"4e", 1}};
    }

    std::unique_ptr<FenetreResultats> ouvrir(moteur::Voeux avec = {},
                                             std::optional<moteur::ListeSolutions> liste = {}) {
        ContexteResultats contexte;
        contexte.voeux = std::move(avec);
        auto f = std::make_unique<FenetreResultats>(nullptr, dialogues, liste.value_or(solutions),
                                                    contraintes, souhaits, limites, "", "",
                                                    std::move(contexte));
        f->retenues->utiliser(carnet);
        attendre_taches();
        return f;
    }

    // The criteria from their definitions.
    std::int64_t cout_voeux(const moteur::Solution& s, const std::string& e) const {
        std::int64_t cout = 0;
        if (const auto* v = voeux.chercher(e))
            for (const auto& [niveau, voulu] : *v) cout += std::abs(groupes(s, e, niveau) - voulu);
        return cout;
    }
    std::int64_t cout(Tri tri, const moteur::Solution& s,
                      const std::optional<moteur::Solution>& reference = {}) const {
        std::int64_t total = 0;
        for (const auto& e : moteur::etat().enseignants) {
            if (tri == Tri::voeux) total += cout_voeux(s, e);
            for (const auto& n : moteur::etat().niveaux) {
                if (tri == Tri::niveaux) total += groupes(s, e, n) > 0;
                if (tri == Tri::continuite && reference && reference->chercher(e))
                    total += std::abs(groupes(s, e, n) - groupes(*reference, e, n));
            }
        }
        return total;
    }

    // Every solution in the order of `criteres`, ties in the search's order.
    std::vector<moteur::Solution> ordre(const std::vector<Tri>& criteres,
                                        const std::optional<moteur::Solution>& reference = {}) {
        std::vector<moteur::Solution> triees = toutes;
        std::stable_sort(triees.begin(), triees.end(), [&](const auto& a, const auto& b) {
            for (const Tri tri : criteres) {
                const auto ca = cout(tri, a, reference), cb = cout(tri, b, reference);
                if (ca != cb) return ca < cb;
            }
            return false;
        });
        return triees;
    }

    static void expect_ordre(const FenetreResultats& f,
                             const std::vector<moteur::Solution>& attendu) {
        ASSERT_EQ(f.vue.size(), attendu.size());
        for (std::size_t i = 0; i < attendu.size(); ++i)
            EXPECT_TRUE(moteur::memes_groupes(f.vue.liste()[i], attendu[i])) << i;
    }

    static void choisir(QComboBox* liste, Tri tri) { choisir_critere(liste, tri); }

    static QStringList textes(const QComboBox* liste) {
        QStringList items;
        for (int i = 0; i < liste->count(); ++i) items << liste->itemText(i);
        return items;
    }

    // Keeps these distributions in the carnet, as a document would hold them.
    void retenir(const std::vector<std::pair<std::string, moteur::Solution>>& repartitions) {
        std::vector<document::RepartitionRetenue> retenues;
        for (const auto& [nom, repartition] : repartitions)
            retenues.push_back({nom, repartition, {}, {}});
        moteur::Valeur doc = moteur::Valeur::object();
        doc[document::CLE_RETENUES] = document::valeur_retenues(retenues);
        carnet.prendre_du_document(doc);
    }

    static QAction* action(QMenu& menu, const QString& texte) {
        for (QAction* a : menu.actions())
            if (a->text() == texte) return a;
        return nullptr;
    }

    moteur::Voeux voeux;
    CarnetRetenues carnet;
    DialoguesScriptes dialogues;
};

}  // namespace

// Without wishes nor reference the lists offer what they did; with wishes, "Vœux les mieux
// respectés" joins them, and each "puis par" decides the ties of the criteria before it.
TEST_F(VoeuxResultats, PuisParDepartageLesEgalites) {
    const QStringList sans{"Ordre de recherche", "Moins de niveaux par enseignant",
                           u("Heures supplémentaires les mieux réparties")};
    EXPECT_EQ(textes(ouvrir()->combo_tri), sans);

    auto f = ouvrir(voeux);
    EXPECT_EQ(textes(f->combo_tri), sans + QStringList{u("Vœux les mieux respectés")});
    auto& puis = f->criteres_tri->listes_puis_par;
    // Nothing to break ties of in the search's order.
    EXPECT_FALSE(puis[0]->isEnabled());
    EXPECT_FALSE(puis[1]->isEnabled());

    choisir(f->combo_tri, Tri::voeux);
    EXPECT_EQ(f->vue.criteres(), std::vector<Tri>{Tri::voeux});
    EXPECT_TRUE(puis[0]->isEnabled());
    EXPECT_FALSE(puis[1]->isEnabled());
    EXPECT_EQ(puis[0]->itemText(0), u("—"));
    EXPECT_EQ(textes(puis[0]).mid(1), sans.mid(1) + QStringList{u("Vœux les mieux respectés")});
    expect_ordre(*f, ordre({Tri::voeux}));

    choisir(puis[0], Tri::niveaux);
    EXPECT_EQ(f->vue.criteres(), (std::vector<Tri>{Tri::voeux, Tri::niveaux}));
    EXPECT_TRUE(puis[1]->isEnabled());
    const auto attendu = ordre({Tri::voeux, Tri::niveaux});
    expect_ordre(*f, attendu);
    EXPECT_EQ(f->entry_index->text(), "1");

    // The criterion line gives both values, and how many solutions share them.
    const std::int64_t v = cout(Tri::voeux, attendu[0]), n = cout(Tri::niveaux, attendu[0]);
    const auto egales = std::count_if(attendu.begin(), attendu.end(), [&](const auto& s) {
        return cout(Tri::voeux, s) == v && cout(Tri::niveaux, s) == n;
    });
    const QString debut = QString("Critères : écart %1 aux vœux, %2 niveaux — ").arg(v).arg(n);
    EXPECT_EQ(f->label_critere->text(),
              egales == 1 ? debut + u("seule solution à ces valeurs")
                          : debut + QString("1re des %1 solutions à ces valeurs").arg(egales));

    // A criterion chosen twice counts once; back to the search's order, the lists empty.
    choisir(puis[1], Tri::voeux);
    EXPECT_EQ(f->vue.criteres(), (std::vector<Tri>{Tri::voeux, Tri::niveaux}));
    choisir(f->combo_tri, Tri::canonique);
    EXPECT_TRUE(f->vue.criteres().empty());
    EXPECT_EQ(puis[0]->currentIndex(), 0);
    EXPECT_FALSE(puis[0]->isEnabled());
    expect_ordre(*f, toutes);
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.resume().join('\n').toStdString();
}

// In the detail, each wished level's cell is marked met or missed, with what was wished and
// what the solution gives; other cells and teachers without wishes are left as they were.
TEST_F(VoeuxResultats, VoeuxRespectesOuManquesDansLeDetail) {
    const auto sans = ouvrir();
    auto f = ouvrir(voeux);
    const auto& niveaux = moteur::etat().niveaux;
    int manques = 0, respectes = 0;
    for (int i = 0; i < 10; ++i) {
        f->afficher_solution(i);
        sans->afficher_solution(i);
        const moteur::Solution s = toutes[static_cast<std::size_t>(i)];
        for (int l = 0; l < f->tree->topLevelItemCount(); ++l) {
            const QTreeWidgetItem* ligne = f->tree->topLevelItem(l);
            const QTreeWidgetItem* nue = sans->tree->topLevelItem(l);
            const std::string e = ligne->text(0).toStdString();
            for (std::size_t c = 0; c < niveaux.size(); ++c) {
                const int colonne = static_cast<int>(c) + 1;
                const auto* v = voeux.chercher(e);
                const std::int64_t* voulu = v ? v->chercher(niveaux[c]) : nullptr;
                if (!voulu) {
                    EXPECT_EQ(ligne->text(colonne), nue->text(colonne));
                    EXPECT_EQ(ligne->toolTip(colonne), "");
                    continue;
                }
                const std::int64_t obtenu = groupes(s, e, niveaux[c]);
                const bool respecte = obtenu == *voulu;
                (respecte ? respectes : manques)++;
                EXPECT_EQ(ligne->text(colonne),
                          nue->text(colonne) + (respecte ? u(" ✓") : u(" ✗")));
                EXPECT_EQ(ligne->toolTip(colonne),
                          QString::fromStdString("voulait " + std::to_string(*voulu) + " × " +
                                                 niveaux[c] + ", en a " + std::to_string(obtenu)));
            }
        }
    }
    EXPECT_GT(manques, 0);
    EXPECT_GT(respectes, 0);
}

// The teachers whose wishes every solution closest to the wishes misses, as the whole list
// says; none when the wishes can all be met.
TEST_F(VoeuxResultats, VoeuxImpossiblesASatisfaireEnsemble) {
    std::int64_t meilleur = INT64_MAX;
    for (const auto& s : toutes) meilleur = std::min(meilleur, cout(Tri::voeux, s));
    ASSERT_GT(meilleur, 0);
    QStringList attendus;
    for (const std::string e : {"A", "B", "C"}) {
        bool toujours = voeux.chercher(e) != nullptr;
        for (const auto& s : toutes)
            if (cout(Tri::voeux, s) == meilleur && cout_voeux(s, e) == 0) toujours = false;
        if (toujours) attendus << QString::fromStdString(e);
    }
    ASSERT_EQ(attendus, QStringList{"A"});

    // Shown from the opening, whatever the order.
    auto f = ouvrir(voeux);
    EXPECT_FALSE(f->criteres_tri->label_impossibles->isHidden());
    EXPECT_EQ(f->criteres_tri->label_impossibles->text(),
              u("⚠️ Vœux impossibles à satisfaire ensemble : ") + attendus.join(", "));
    choisir(f->combo_tri, Tri::voeux);
    EXPECT_EQ(f->vue.meilleurs()->criteres, std::vector<std::int64_t>{meilleur});
    EXPECT_FALSE(f->criteres_tri->label_impossibles->isHidden());

    // Wishes that can all be met, and no wishes at all: nothing to say.
    voeux.erase("A");
    EXPECT_TRUE(ouvrir(voeux)->criteres_tri->label_impossibles->isHidden());
    EXPECT_TRUE(ouvrir()->criteres_tri->label_impossibles->isHidden());
}

// A kept distribution as the reference: "Au plus près de la référence" joins the lists, sorts
// from it; teachers it names outside the team are named in a warning; "Aucune" takes it away
// and the order loses the criterion.
TEST_F(VoeuxResultats, ReferenceRetenue) {
    moteur::Solution avec_absente = toutes[3];
    avec_absente["Zoé"]["6e"] = 2;
    retenir({{"Proposition A", toutes[5]}, {"Proposition B", avec_absente}});
    auto f = ouvrir();
    ReferenceResultats& reference = *f->criteres_tri->reference;
    EXPECT_EQ(reference.bouton->text(), u("aucune ▾"));
    EXPECT_EQ(f->combo_tri->count(), 3);

    // Without a reference the criterion is refused, with the reason.
    f->trier(std::vector<Tri>{Tri::continuite});
    attendre_taches();
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("erreur: Erreur | Le tri par continuité demande une répartition de "
                            "référence : choisissez-en une")});
    EXPECT_TRUE(f->vue.criteres().empty());
    dialogues.appels.clear();

    auto menu = reference.menu();
    ASSERT_NE(action(*menu, u("Depuis un fichier…")), nullptr);
    ASSERT_NE(action(*menu, u("⭐ Proposition A")), nullptr);
    action(*menu, u("⭐ Proposition A"))->trigger();
    attendre_taches();
    EXPECT_EQ(f->vue.parametres().reference, toutes[5]);
    EXPECT_EQ(reference.bouton->text(), u("Proposition A ▾"));
    EXPECT_EQ(f->combo_tri->itemText(3), u("Au plus près de la référence"));
    choisir(f->combo_tri, Tri::continuite);
    expect_ordre(*f, ordre({Tri::continuite}, toutes[5]));
    EXPECT_EQ(f->label_critere->text(),
              u("Critère : écart 0 à la référence — seule solution à ce niveau"));
    EXPECT_TRUE(dialogues.appels.empty());

    // Another reference re-sorts; Zoé weighs nothing, and the user is told.
    menu = reference.menu();
    action(*menu, u("⭐ Proposition B"))->trigger();
    attendre_taches();
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("avertissement: Attention | La référence nomme des enseignants "
                            "absents de l'équipe, qui ne comptent pas : Zoé")});
    EXPECT_EQ(reference.bouton->text(), u("Proposition B ▾"));
    expect_ordre(*f, ordre({Tri::continuite}, avec_absente));

    // Opened again on the same search, the window shows the reference as it was left.
    const ChoixResultats choix = f->choix();
    ContexteResultats contexte;
    contexte.repris = choix;
    FenetreResultats reprise(nullptr, dialogues, solutions, contraintes, souhaits, limites, "", "",
                             std::move(contexte));
    attendre_taches();
    EXPECT_EQ(reprise.criteres_tri->reference->bouton->text(), u("Proposition B ▾"));
    EXPECT_EQ(reprise.combo_tri->currentText(), u("Au plus près de la référence"));

    menu = reference.menu();
    action(*menu, u("Aucune"))->trigger();
    attendre_taches();
    EXPECT_FALSE(f->vue.parametres().reference);
    EXPECT_TRUE(f->vue.criteres().empty());
    EXPECT_EQ(f->combo_tri->count(), 3);
    EXPECT_EQ(reference.bouton->text(), u("aucune ▾"));
}

// The comparison gives the values of every criterion of the orders it compares: a kept
// distribution sorted by the wishes then the reference adds a row for each, below those of the
// distribution alone, weighed against the window's wishes and reference.
TEST_F(VoeuxResultats, ComparaisonDesCriteresDeLOrdreRetenu) {
    moteur::Valeur doc = moteur::Valeur::object();
    doc[document::CLE_RETENUES] = document::valeur_retenues(
        {{"L'an dernier", toutes[5], {}, {}},
         {"Proposition A", toutes[2], {}, {Tri::voeux, Tri::continuite}}});
    carnet.prendre_du_document(doc);
    auto f = ouvrir(voeux);
    f->criteres_tri->reference->choisir_retenue(0);
    attendre_taches();
    ASSERT_TRUE(f->vue.criteres().empty());
    f->retenues->liste->setCurrentRow(1);
    f->retenues->comparer();
    auto* dialogue = f->findChild<DialogueComparaison*>();
    ASSERT_NE(dialogue, nullptr);
    // The solution on screen, in the search's order, beside the kept one.
    EXPECT_EQ(dialogue->choisis(), (std::vector<std::size_t>{0, 2}));
    const QStringList attendues{"Moins de niveaux par enseignant",
                                u("Heures supplémentaires les mieux réparties"),
                                u("Vœux les mieux respectés"), u("Au plus près de la référence")};
    const int premiere = dialogue->table->rowCount() - static_cast<int>(attendues.size());
    ASSERT_EQ(premiere, DialogueComparaison::LIGNES_ENTETE +
                            static_cast<int>(moteur::etat().enseignants.size()));
    QStringList lignes;
    for (int l = premiere; l < dialogue->table->rowCount(); ++l)
        lignes << dialogue->table->item(l, 0)->text();
    EXPECT_EQ(lignes, attendues);
    const int groupe = static_cast<int>(moteur::etat().niveaux.size()) + 2;
    const moteur::Solution comparees[] = {toutes[0], toutes[2]};
    for (int c = 0; c < 2; ++c) {
        const moteur::Solution& s = comparees[c];
        EXPECT_EQ(dialogue->table->item(premiere + 2, 1 + c * groupe)->text(),
                  QString::number(cout(Tri::voeux, s)));
        EXPECT_EQ(dialogue->table->item(premiere + 3, 1 + c * groupe)->text(),
                  QString::number(cout(Tri::continuite, s, toutes[5])));
    }
    dialogue->close();
}

// "↩️ Reprendre" on a distribution kept under the wishes, then the reference, then the levels:
// without a reference chosen the order comes back without the reference's criterion, and the
// user is told how to get it back; with one, every criterion comes back. Without wishes the
// wishes' criterion is left out too.
TEST_F(VoeuxResultats, ReprendreUnTriParLaReference) {
    const std::vector<Tri> garde{Tri::voeux, Tri::continuite, Tri::niveaux};
    const moteur::Solution gardee = toutes[7];
    moteur::Valeur doc = moteur::Valeur::object();
    doc[document::CLE_RETENUES] = document::valeur_retenues(
        {{"L'an dernier", toutes[5], {}, {}}, {"Proposition A", gardee, {}, garde}});
    carnet.prendre_du_document(doc);
    const QString sans_reference =
        u("Le tri de « Proposition A » est repris sans « Au plus près de la référence » : "
          "choisissez d'abord une référence (Référence : …), puis reprenez-la.");
    const auto reprendre = [&](FenetreResultats& f) {
        dialogues.appels.clear();
        f.retenues->liste->setCurrentRow(1);
        QTest::mouseClick(f.retenues->btn_reprendre, Qt::LeftButton);
        attendre_taches();
        EXPECT_TRUE(moteur::memes_groupes(f.solution_affichee(), gardee));
    };
    const auto fenetre = ouvrir(voeux);
    FenetreResultats& f = *fenetre;
    auto& puis = f.criteres_tri->listes_puis_par;
    reprendre(f);
    EXPECT_EQ(dialogues.resume(), QStringList{u("avertissement: Attention | ") + sans_reference});
    EXPECT_EQ(f.vue.criteres(), (std::vector<Tri>{Tri::voeux, Tri::niveaux}));
    EXPECT_EQ(f.combo_tri->currentText(), u("Vœux les mieux respectés"));
    EXPECT_EQ(puis[0]->currentText(), "Moins de niveaux par enseignant");
    EXPECT_EQ(puis[1]->currentText(), u("—"));
    expect_ordre(f, ordre({Tri::voeux, Tri::niveaux}));

    // A reference chosen, the whole order.
    f.criteres_tri->reference->choisir_retenue(0);
    attendre_taches();
    reprendre(f);
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.resume().join('\n').toStdString();
    EXPECT_EQ(f.vue.criteres(), garde);
    EXPECT_EQ(f.combo_tri->currentText(), u("Vœux les mieux respectés"));
    EXPECT_EQ(puis[0]->currentText(), u("Au plus près de la référence"));
    EXPECT_EQ(puis[1]->currentText(), "Moins de niveaux par enseignant");
    expect_ordre(f, ordre(garde, toutes[5]));

    // No wishes and no reference: only the levels are left.
    auto sans = ouvrir();
    reprendre(*sans);
    EXPECT_EQ(sans->vue.criteres(), std::vector<Tri>{Tri::niveaux});
    EXPECT_EQ(sans->combo_tri->currentText(), "Moins de niveaux par enseignant");
    EXPECT_EQ(dialogues.resume(),
              QStringList{u("avertissement: Attention | Le tri de « Proposition A » est repris "
                            "sans « Vœux les mieux respectés » : cette recherche n'a pas de "
                            "vœux.\n") +
                          sans_reference});
}

// The reference read from a file: a CSV report written by the window (its first solution), and
// another document's kept distributions, the user choosing among them.
TEST_F(VoeuxResultats, ReferenceDepuisUnFichier) {
    // Pinned so that the report's first solution is not the search's.
    auto f = ouvrir();
    const std::int64_t a6 = groupes(toutes[0], "A", "6e");
    const auto autre_valeur = std::find_if(
        toutes.begin(), toutes.end(), [&](const auto& s) { return groupes(s, "A", "6e") != a6; });
    ASSERT_NE(autre_valeur, toutes.end());
    f->fixer({"A", "6e", groupes(*autre_valeur, "A", "6e")});
    attendre_taches();
    const moteur::Solution premiere = f->vue.liste()[0];
    ASSERT_FALSE(moteur::memes_groupes(premiere, toutes[0]));
    const auto csv = dossier / "rapport.csv";
    dialogues.fichiers = {QString::fromStdString(csv.string())};
    f->exporter_csv();
    attendre_taches();
    dialogues.fichiers = {QString::fromStdString(csv.string())};
    f->criteres_tri->reference->choisir_fichier();
    attendre_taches();
    ASSERT_TRUE(f->vue.parametres().reference);
    EXPECT_TRUE(moteur::memes_groupes(*f->vue.parametres().reference, premiere));
    EXPECT_EQ(f->criteres_tri->reference->bouton->text(), u("rapport.csv ▾"));
    EXPECT_EQ(dialogues.dernier().genre, "ouvrir");
    EXPECT_EQ(dialogues.dernier().types.first().motif, "*.json *.csv");

    std::vector<document::RepartitionRetenue> retenues{{"P1", toutes[1], {}, {}},
                                                       {"P2", toutes[2], {}, {}}};
    moteur::Valeur doc = document::document_defaut();
    doc[document::CLE_RETENUES] = document::valeur_retenues(retenues);
    const auto autre = ecrire("autre.json", doc.dump(4));
    dialogues.appels.clear();
    dialogues.fichiers = {QString::fromStdString(autre.string())};
    dialogues.elements_choisis = {1};
    f->criteres_tri->reference->choisir_fichier();
    attendre_taches();
    ASSERT_EQ(dialogues.elements_offerts.size(), 1);
    EXPECT_EQ(dialogues.elements_offerts[0], (QStringList{"P1", "P2"}));
    EXPECT_EQ(f->vue.parametres().reference, toutes[2]);
    EXPECT_EQ(f->criteres_tri->reference->bouton->text(), u("autre.json — P2 ▾"));

    // Cancelled, or unreadable: the reference stays.
    dialogues.fichiers = {QString::fromStdString(autre.string())};
    dialogues.elements_choisis = {std::nullopt};
    f->criteres_tri->reference->choisir_fichier();
    dialogues.fichiers = {QString::fromStdString(ecrire("casse.json", "{").string())};
    f->criteres_tri->reference->choisir_fichier();
    attendre_taches();
    EXPECT_EQ(dialogues.dernier().genre, "erreur");
    EXPECT_TRUE(dialogues.dernier().texte.startsWith(u("Référence 'casse.json' : ")))
        << dialogues.dernier().texte.toStdString();
    EXPECT_EQ(f->vue.parametres().reference, toutes[2]);
}

// Beyond the exact count an order of several criteria is refused, with the engine's reason.
TEST_F(VoeuxResultats, TriRefuseAuDelaDuCompteExact) {
    moteur::LimitesComptage sans_budget;
    sans_budget.budget_etapes = 1;
    auto trouvees = moteur::compter_solutions(
        moteur::donnees_recherche(contraintes, souhaits, limites), sans_budget);
    ASSERT_FALSE(trouvees.exacte());
    auto f = ouvrir(voeux, trouvees);
    EXPECT_TRUE(f->criteres_tri->label_impossibles->isHidden());
    f->trier(std::vector<Tri>{Tri::voeux, Tri::niveaux});
    attendre_taches();
    ASSERT_EQ(dialogues.appels.size(), 1);
    EXPECT_EQ(dialogues.dernier().genre, "erreur");
    EXPECT_TRUE(dialogues.dernier().texte.startsWith(u("Le tri des solutions")))
        << dialogues.dernier().texte.toStdString();
    EXPECT_TRUE(f->vue.criteres().empty());
    EXPECT_EQ(f->combo_tri->currentIndex(), 0);
}
