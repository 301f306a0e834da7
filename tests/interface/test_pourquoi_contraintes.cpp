// A search without solution in the constraints window: the warning's "Pourquoi ?" part, and a
// change picked there written into the grid, marked, and searched again on demand.

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QTimer>

#include "interface/dialogue_pourquoi.h"
#include "interface/explication_contraintes.h"
#include "outils_contraintes.h"

using moteur::Assouplissement;
using moteur::TypeAssouplissement;

namespace {

const char* const AVERTISSEMENT =
    "avertissement: Recherche terminée | Aucune solution trouvée.\n"
    "Vérifiez vos contraintes ou assouplissez-les.";

class PourquoiContraintes : public TestContraintes {
  protected:
    // The delivered department, with ten groups of 6e fixed for eight (twelve with Moreau).
    FenetreContraintes* ouvrir_sans_solution(bool moreau = false) {
        auto* fenetre = ouvrir_texte(document_livre());
        std::vector<const char*> fixes{"Martin", "Dubois", "Lefèvre", "Roux", "Fournier"};
        if (moreau) fixes.push_back("Moreau");
        for (const char* enseignant : fixes) {
            taper(max_de(fenetre, enseignant, "6e").widget(), "2");
            QTest::mouseClick(fixe_de(fenetre, enseignant, "6e").widget(), Qt::LeftButton);
        }
        dialogues.appels.clear();
        return fenetre;
    }

    static void lancer(FenetreContraintes* fenetre) {
        cliquer(fenetre->parent, "🔍 Lancer la recherche");
        attendre_taches();
    }

    // Every field of the grid as one text per field.
    static QStringList champs(FenetreContraintes* fenetre) {
        QStringList textes;
        for (const auto& [nom, ligne] : fenetre->lignes_saisie()) {
            const auto e = QString::fromStdString(nom) + " ";
            textes << e + "hp " + QString::fromStdString(ligne.hp)
                   << e + "hsa " + QString::fromStdString(ligne.hsa)
                   << e + "blocs " + QString::fromStdString(ligne.bloc1 + "/" + ligne.bloc2)
                   << e + "nb " + QString::fromStdString(ligne.nb_niveaux_max)
                   << e + "souhait " + QString::fromStdString(ligne.niveau_souhait);
            for (const auto& [niveau, valeur] : ligne.niveaux)
                textes << e + QString::fromStdString(niveau) + " " +
                              QString::fromStdString(valeur.first) + (valeur.second ? " fixe" : "");
        }
        return textes;
    }

    static QStringList differences(const QStringList& avant, const QStringList& apres) {
        QStringList d;
        for (qsizetype i = 0; i < std::min(avant.size(), apres.size()); ++i)
            if (avant[i] != apres[i]) d << avant[i] + " -> " + apres[i];
        return d;
    }

    // The widgets marked as just written.
    static QList<QWidget*> surlignes(FenetreContraintes* fenetre) {
        QList<QWidget*> marques;
        for (QWidget* w : fenetre->parent->findChildren<QWidget*>())
            if (w->property("surligne").toBool()) marques << w;
        return marques;
    }
};

// The number at the end of "… : 12 solution(s)".
std::uint64_t nombre_annonce(const QString& ligne) {
    const auto m = QRegularExpression(QStringLiteral(" : (\\d+) solution\\(s\\)$")).match(ligne);
    return m.hasMatch() ? m.captured(1).toULongLong() : 0;
}

}  // namespace

TEST_F(PourquoiContraintes, PourquoiPuisChangementAppliqueEtRecherche) {
    auto* fenetre = ouvrir_sans_solution();
    const QStringList avant = champs(fenetre);
    dialogues.assouplissements_choisis = {Dialogues::Choix{0, false}};
    lancer(fenetre);
    // The warning keeps its two lines; its "Pourquoi ?" part says why and what would help.
    EXPECT_EQ(dialogues.resume(), QStringList{u(AVERTISSEMENT)});
    ASSERT_EQ(dialogues.pourquois.size(), 1);
    const Dialogues::Pourquoi& pourquoi = dialogues.pourquois[0];
    EXPECT_EQ(pourquoi.causes,
              QStringList{u("Le niveau 6e n'a que 8 groupes, mais les nombres fixés (Martin 2, "
                            "Dubois 2, Lefèvre 2, Roux 2 et Fournier 2) en demandent au moins "
                            "10.")});
    EXPECT_EQ(pourquoi.introduction, u("Pour obtenir des solutions, il suffirait de :"));
    EXPECT_TRUE(pourquoi.note.isEmpty());
    ASSERT_FALSE(pourquoi.assouplissements.isEmpty());
    EXPECT_LE(pourquoi.assouplissements.size(), 10);
    for (const auto& ligne : pourquoi.assouplissements) EXPECT_GT(nombre_annonce(ligne), 0u);
    EXPECT_EQ(pourquoi.assouplissements.filter(u("décocher « Fixe » pour Martin en 6e : ")).size(),
              1);

    // The first change went into the grid, and only it; nothing else ran.
    const QStringList changes = differences(avant, champs(fenetre));
    EXPECT_EQ(changes.size(), 1) << changes.join(" ; ").toStdString();
    EXPECT_TRUE(fenetre->parent->isVisible());
    EXPECT_TRUE(principale->solutions.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The field written is marked for a few seconds.
    const QList<QWidget*> marques = surlignes(fenetre);
    ASSERT_EQ(marques.size(), 1);
    auto* minuterie = marques[0]->findChild<QTimer*>(QStringLiteral("surbrillance"));
    ASSERT_NE(minuterie, nullptr);
    EXPECT_TRUE(minuterie->isActive());
    EXPECT_EQ(minuterie->interval(), explication_contraintes::DUREE_SURBRILLANCE_MS);
    minuterie->start(0);
    QTRY_VERIFY(surlignes(fenetre).isEmpty());

    // The next search finds the number announced; the change applied is not saved yet, so the
    // window asks about it before it closes.
    dialogues.appels.clear();
    lancer(fenetre);
    ASSERT_EQ(dialogues.appels.size(), 2);
    EXPECT_EQ(dialogues.appels[0].titre, u("Recherche terminée"));
    EXPECT_EQ(dialogues.dernier().genre, QStringLiteral("question annulable"));
    EXPECT_EQ(principale->solutions.size(), nombre_annonce(pourquoi.assouplissements[0]));
}

// Twelve groups of 6e fixed for eight: no single change is enough. "Appliquer et relancer" on a
// pair writes both changes and searches again, which finds the number announced.
TEST_F(PourquoiContraintes, UnePaireAppliqueeEtRelancee) {
    auto* fenetre = ouvrir_sans_solution(true);
    const QStringList avant = champs(fenetre);
    dialogues.assouplissements_choisis = {Dialogues::Choix{0, true}};
    lancer(fenetre);
    ASSERT_EQ(dialogues.pourquois.size(), 1);
    const Dialogues::Pourquoi& pourquoi = dialogues.pourquois[0];
    EXPECT_EQ(pourquoi.introduction,
              u("Aucun changement isolé ne suffit ; il suffirait de deux changements à la fois :"));
    ASSERT_FALSE(pourquoi.assouplissements.isEmpty());
    EXPECT_LE(pourquoi.assouplissements.size(), 5);
    // A count left free does as well as "Fixe" unticked: only the milder change is listed.
    EXPECT_TRUE(pourquoi.assouplissements.filter(u("laisser libre")).isEmpty())
        << pourquoi.assouplissements.join(" ; ").toStdString();
    // Roux, with the smallest service, left free gives the most solutions.
    EXPECT_EQ(pourquoi.assouplissements[0],
              u("décocher « Fixe » pour Martin en 6e et décocher « Fixe » pour Roux en 6e : 8938 "
                "solution(s)"));
    EXPECT_EQ(differences(avant, champs(fenetre)),
              (QStringList{"Martin 6e 2 fixe -> Martin 6e 2", "Roux 6e 2 fixe -> Roux 6e 2"}));
    EXPECT_EQ(surlignes(fenetre).size(), 2);
    // The search runs again once this one has returned.
    EXPECT_TRUE(principale->solutions.empty());
    dialogues.appels.clear();
    QTRY_COMPARE(principale->solutions.size(), nombre_annonce(pourquoi.assouplissements[0]));
    EXPECT_EQ(dialogues.appels.value(0).titre, u("Recherche terminée"));
}

TEST_F(PourquoiContraintes, SansChoixRienNeChange) {
    auto* fenetre = ouvrir_sans_solution();
    const QStringList avant = champs(fenetre);
    lancer(fenetre);
    EXPECT_EQ(dialogues.resume(), QStringList{u(AVERTISSEMENT)});
    EXPECT_EQ(champs(fenetre), avant);
    EXPECT_EQ(fenetre->statusbar->text(), u("❌ Aucune solution trouvée"));
}

// Each kind of change, written into the grid's fields as if typed: the hour checks follow, and
// the next search counts what the change was counted with.
TEST_F(PourquoiContraintes, ChaqueGenreDeChangementDansLaGrille) {
    struct Cas {
        Assouplissement changement;
        QStringList attendu;
    };
    using T = TypeAssouplissement;
    const Assouplissement paire{
        .type = T::paire,
        .changements = {{.type = T::fixe, .enseignant = "Martin", .niveau = "6e"},
                        {.type = T::hp, .enseignant = "Roux", .heures = 16.5}}};
    const Cas cas[] = {
        {{.type = T::max, .enseignant = "Dubois", .niveau = "5e", .entier = 3},
         {"Dubois 5e 2 -> Dubois 5e 3"}},
        {{.type = T::max, .enseignant = "Moreau", .niveau = "3e"}, {"Moreau 3e 0 -> Moreau 3e "}},
        {{.type = T::fixe, .enseignant = "Martin", .niveau = "6e"},
         {"Martin 6e 3 fixe -> Martin 6e 3"}},
        {{.type = T::hsa, .enseignant = "Martin", .heures = 3.0},
         {"Martin hsa 2.0 -> Martin hsa 3.0"}},
        {{.type = T::hp, .enseignant = "Girard", .heures = 19.5},
         {"Girard hp 20.0 -> Girard hp 19.5"}},
        {{.type = T::nb_niveaux_max, .enseignant = "Moreau", .entier = 3},
         {"Moreau nb 2 -> Moreau nb 3"}},
        {{.type = T::niveau_souhait, .enseignant = "Fournier"},
         {"Fournier souhait 6e -> Fournier souhait "}},
        {{.type = T::blocs, .enseignant = "Lefèvre"},
         {u("Lefèvre blocs 9.0/9.0 -> Lefèvre blocs /")}},
        {paire, {"Martin 6e 3 fixe -> Martin 6e 3", "Roux hp 15.0 -> Roux hp 16.5"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu.join("").toStdString());
        auto* fenetre = ouvrir_texte(document_livre());
        taper(max_de(fenetre, "Martin", "6e").widget(), "3");
        QTest::mouseClick(fixe_de(fenetre, "Martin", "6e").widget(), Qt::LeftButton);
        const QStringList avant = champs(fenetre);
        const QString totaux_avant = fenetre->label_total_heures->text();
        explication_contraintes::appliquer(*fenetre, c.changement);
        EXPECT_EQ(differences(avant, champs(fenetre)), c.attendu);
        if (c.changement.type == TypeAssouplissement::hsa) {
            // The hour checks ran: one more hour of HSA in the totals line.
            EXPECT_NE(fenetre->label_total_heures->text(), totaux_avant);
            EXPECT_TRUE(fenetre->label_total_heures->text().contains(u("max: 137.0h")));
        }
        if (c.changement.type == TypeAssouplissement::niveau_souhait) {
            EXPECT_FALSE(ligne(fenetre, "Fournier").niveau_souhait.bouton(u("6e"))->isChecked());
        }
        if (c.changement.type == TypeAssouplissement::blocs) {
            // The record's split goes too: empty fields alone would keep it for the search.
            EXPECT_TRUE(moteur::etat().data.at("Lefèvre")->contrainte_repartition.is_null());
            fenetre->synchroniser_data_avec_interface();
            EXPECT_TRUE(moteur::etat().data.at("Lefèvre")->contrainte_repartition.is_null());
        }
        fenetre->parent->close();
        supprimer_fenetres_fermees();
    }
}

// The dialog itself: the two lines, the causes, the changes; a change is applied by its button
// or a double click, and "OK" applies none.
TEST_F(PourquoiContraintes, DialoguePourquoi) {
    const Dialogues::Pourquoi pourquoi{
        {u("Le niveau 6e n'a que 8 groupes, mais …"), u("Martin n'a aucun niveau autorisé.")},
        {u("décocher « Fixe » pour Martin en 6e : 12 solution(s)"),
         u("autoriser 3 niveaux à Moreau au lieu de 2 : 4 solution(s)")},
        u("Pour obtenir des solutions, il suffirait de :"),
        {}};
    const QString texte =
        u("Aucune solution trouvée.\nVérifiez vos contraintes ou "
          "assouplissez-les.");
    {
        DialoguePourquoi dialogue(nullptr, u("Recherche terminée"), texte, pourquoi);
        EXPECT_EQ(dialogue.windowTitle(), u("Recherche terminée"));
        EXPECT_EQ(dialogue.label_texte->text(), texte);
        EXPECT_EQ(dialogue.label_causes->text(),
                  u("• Le niveau 6e n'a que 8 groupes, mais …\n• Martin n'a aucun niveau "
                    "autorisé."));
        EXPECT_EQ(dialogue.label_note, nullptr);
        const QStringList libelles = textes_labels(&dialogue);
        EXPECT_TRUE(libelles.contains(u("Pour obtenir des solutions, il suffirait de :")));
        ASSERT_EQ(dialogue.liste_assouplissements->count(), 2);
        EXPECT_EQ(dialogue.liste_assouplissements->item(1)->text(), pourquoi.assouplissements[1]);
        EXPECT_FALSE(dialogue.bouton_appliquer->isEnabled());
        EXPECT_FALSE(dialogue.bouton_relancer->isEnabled());
        EXPECT_EQ(dialogue.bouton_relancer->text(), u("Appliquer et relancer"));
        dialogue.liste_assouplissements->setCurrentRow(1);
        EXPECT_TRUE(dialogue.bouton_appliquer->isEnabled());
        EXPECT_TRUE(dialogue.bouton_relancer->isEnabled());
        QTest::mouseClick(dialogue.bouton_appliquer, Qt::LeftButton);
        EXPECT_EQ(dialogue.result(), QDialog::Accepted);
        ASSERT_TRUE(dialogue.choix());
        EXPECT_EQ(dialogue.choix()->rang, 1);
        EXPECT_FALSE(dialogue.choix()->relancer);
    }
    {
        DialoguePourquoi dialogue(nullptr, u("Recherche terminée"), texte, pourquoi);
        dialogue.liste_assouplissements->setCurrentRow(0);
        QTest::mouseClick(dialogue.bouton_relancer, Qt::LeftButton);
        EXPECT_EQ(dialogue.result(), QDialog::Accepted);
        ASSERT_TRUE(dialogue.choix());
        EXPECT_EQ(dialogue.choix()->rang, 0);
        EXPECT_TRUE(dialogue.choix()->relancer);
    }
    {
        DialoguePourquoi dialogue(nullptr, u("Recherche terminée"), texte, pourquoi);
        dialogue.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
        auto* liste = dialogue.liste_assouplissements;
        const QRect rang = liste->visualItemRect(liste->item(0));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, rang.center());
        EXPECT_EQ(liste->currentRow(), 0);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, rang.center());
        ASSERT_TRUE(dialogue.choix());
        EXPECT_EQ(dialogue.choix()->rang, 0);
        EXPECT_FALSE(dialogue.choix()->relancer);
    }
    {
        DialoguePourquoi dialogue(nullptr, u("Recherche terminée"), texte, pourquoi);
        dialogue.liste_assouplissements->setCurrentRow(0);
        QTest::mouseClick(dialogue.bouton_ok, Qt::LeftButton);
        EXPECT_EQ(dialogue.choix(), std::nullopt);
    }
    {
        const QString aucun =
            u("Aucun changement de ces contraintes, seul ou avec un autre, ne donne de solution.");
        const QString note =
            u("Recherche arrêtée à sa limite de travail : d'autres combinaisons "
              "n'ont pas été essayées.");
        DialoguePourquoi dialogue(nullptr, u("Recherche terminée"), texte,
                                  {{u("Une cause.")}, {}, aucun, note});
        EXPECT_EQ(dialogue.liste_assouplissements, nullptr);
        EXPECT_EQ(dialogue.bouton_relancer, nullptr);
        EXPECT_TRUE(textes_labels(&dialogue).contains(aucun));
        ASSERT_NE(dialogue.label_note, nullptr);
        EXPECT_EQ(dialogue.label_note->text(), note);
    }
}
