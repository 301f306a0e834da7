// Renders every window of Horalis to PNG files, offscreen, so anyone can look at the screens,
// and the printed page of a solution to PDF; with a large department, the windows on a
// 1280×800 laptop screen too.
// Usage: horalis-captures DOSSIER_SORTIE DOCUMENT.json [GRAND_DEPARTEMENT.json]

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include "document/preferences.h"
#include "interface/dialogue_comparaison.h"
#include "interface/dialogue_niveau.h"
#include "interface/dialogue_pourquoi.h"
#include "interface/dialogues_qt.h"
#include "interface/fenetre_contraintes.h"
#include "interface/fenetre_principale.h"
#include "interface/fenetre_resultats.h"
#include "interface/ouverture_fenetres.h"
#include "interface/reference_resultats.h"
#include "interface/retenues_resultats.h"
#include "interface/style.h"
#include "interface/tache_moteur.h"
#include "interface/tri_resultats.h"
#include "moteur/departement/etat.h"
#include "moteur/erreur.h"

namespace {

void capturer(QWidget& fenetre, const QDir& sortie, const QString& nom) {
    fenetre.show();
    QApplication::processEvents();
    const QString chemin = sortie.filePath(nom + ".png");
    if (!fenetre.grab().save(chemin))
        std::cerr << "Échec : " << chemin.toStdString() << '\n';
    else
        std::cout << chemin.toStdString() << '\n';
}

// Dialogs that never block: message boxes are handed to `sur_message` (with the window they
// belong to), questions say yes, inputs and file dialogs are cancelled.
class DialoguesSilencieux final : public Dialogues {
  public:
    std::function<void(QWidget*, const QString&)> sur_message;
    // The answer of save dialogs; cancelled when empty.
    std::optional<QString> enregistrer_sous;

    void information(QWidget* parent, const QString&, const QString& texte) override {
        if (sur_message) sur_message(parent, texte);
    }
    void avertissement(QWidget* parent, const QString&, const QString& texte) override {
        if (sur_message) sur_message(parent, texte);
    }
    void erreur(QWidget* parent, const QString&, const QString& texte) override {
        std::cerr << "Erreur : " << texte.toStdString() << '\n';
        if (sur_message) sur_message(parent, texte);
    }
    // Explained warnings are shown to `sur_pourquoi`; none of their changes is applied.
    std::function<void(QWidget*, const QString&, const QString&, const Pourquoi&)> sur_pourquoi;
    std::optional<Choix> avertissement_explique(QWidget* parent, const QString& titre,
                                                const QString& texte,
                                                const Pourquoi& pourquoi) override {
        if (sur_pourquoi) sur_pourquoi(parent, titre, texte, pourquoi);
        return std::nullopt;
    }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    Reponse question_annulable(QWidget*, const QString&, const QString&) override {
        return Reponse::non;
    }
    std::optional<QString> saisir_texte(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    // A proposed name is taken as it is.
    std::optional<QString> saisir_nom(QWidget*, const QString&, const QString&,
                                      const QString& propose) override {
        return propose;
    }
    std::optional<QString> fichier_a_ouvrir(QWidget*, const QString&, const QList<TypeFichier>&,
                                            const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> fichier_a_enregistrer(QWidget*, const QString&,
                                                 const QList<TypeFichier>&, const QString&,
                                                 const QString&, const QString&) override {
        return enregistrer_sous;
    }
    bool dialogue_impression(QWidget*, QPrinter&) override { return false; }
};

// A department with ten levels and a dozen teachers: the constraints grid is wider and taller
// than its window. Two teachers have a block split, one of which misses HP (marked).
moteur::Valeur document_dix_niveaux() {
    using moteur::Valeur;
    Valeur document = Valeur::object();
    Valeur niveaux = Valeur::array();
    for (const char* nom : {"6e", "5e", "4e", "3e", "2nde", "1re", "Tle", "BTS1", "BTS2", "CPGE"})
        niveaux.push_back(
            Valeur{{"nom", nom}, {"heures", 4.0}, {"groupes", 5}, {"max_par_enseignant", 2}});
    document["enseignants"] = Valeur::object();
    document["enseignants_liste"] = Valeur::array();
    const char* noms[] = {"Martin",   "Dubois",  "Lefèvre", "Moreau", "Girard", "Roux",
                          "Fournier", "Bernard", "Durand",  "Petit",  "Leroy",  "Mercier"};
    for (const char* nom : noms) {
        Valeur entree{{"hp", "18"}, {"hsa", "0"}};
        entree["niveaux"] = Valeur{{"2nde", {{"max", "2"}, {"fixe", true}}}};
        entree["nb_niveaux_max"] = "3";
        entree["niveau_souhait"] = "Tle";
        document["enseignants"][nom] = entree;
        document["enseignants_liste"].push_back(nom);
    }
    document["enseignants"]["Lefèvre"]["contrainte_repartition"] = {9.0, 9.0};
    document["enseignants"]["Moreau"]["contrainte_repartition"] = {10, 7};
    document["niveaux"] = niveaux;
    document["etablissement"] = "Lycée Victor Hugo";
    document["matiere"] = "Physique-Chimie";
    return document;
}

// The constraints window opened from a main window started on `document`.
void capturer_contraintes(const std::filesystem::path& document, const QDir& sortie,
                          const QString& nom) {
    moteur::reinitialiser_etat();
    DialoguesQt dialogues;
    FenetrePrincipale principale(dialogues, {document});
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    capturer(*contraintes->parent, sortie, nom);
    // The far corner of the grid, scrolled into view.
    contraintes->canvas->horizontalScrollBar()->setValue(
        contraintes->canvas->horizontalScrollBar()->maximum());
    contraintes->canvas->verticalScrollBar()->setValue(
        contraintes->canvas->verticalScrollBar()->maximum());
    capturer(*contraintes->parent, sortie, nom + "-defile");
}

// The two level dialogs over the constraints window: adding (a name typed) and changing
// (prefilled from the first level).
void capturer_dialogues_niveaux(const std::filesystem::path& document, const QDir& sortie) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    contraintes->ajouter_niveau();
    auto* ajout = qobject_cast<DialogueAjoutNiveau*>(contraintes->dialogue_niveau.data());
    ajout->champ_nom->setText(QStringLiteral("2nde"));
    capturer(*ajout, sortie, "niveau-ajout");
    ajout->reject();
    contraintes->modifier_niveau();
    capturer(*contraintes->dialogue_niveau, sortie, "niveau-modification");
    contraintes->dialogue_niveau->reject();
}

// The question asked when a constraints window with unsaved changes is closed, over that
// window (a level maximum typed, "[*]" in its title).
void capturer_question_modifications(const std::filesystem::path& document, const QDir& sortie) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    if (!contraintes->vars.empty()) {
        auto& ligne = *contraintes->vars.begin()->second;
        if (!ligne.niveaux.empty()) ligne.niveaux.begin()->second->max.set(QStringLiteral("2"));
    }
    contraintes->parent->show();
    const auto boite =
        DialoguesQt::boite_question_annulable(contraintes->parent, QStringLiteral("Confirmation"),
                                              QStringLiteral("Enregistrer les modifications ?"));
    capturer(*boite, sortie, "question-modifications");
}

// The constraints window as the search ends (captured when it shows the outcome, just before
// it closes), then the main window that received the solutions.
void capturer_recherche(const std::filesystem::path& document, const QDir& sortie) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    principale.show();
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    QMainWindow* cadre = contraintes->parent;
    dialogues.sur_message = [&](QWidget* parent, const QString&) {
        if (parent == cadre) capturer(*cadre, sortie, "recherche-contraintes");
    };
    contraintes->lancer_recherche();
    contraintes->tache->attendre();
    dialogues.sur_message = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    capturer(principale, sortie, "recherche-principale");

    // The results window on those solutions, on the second solution.
    principale.ouvrir_resultats();
    auto* resultats = principale.findChild<FenetreResultats*>();
    resultats->tache->attendre();
    resultats->aller_suivant();
    capturer(*resultats, sortie, "resultats");
    // The printed page of that solution, as a PDF (scripts/screenshots renders it to PNG).
    dialogues.enregistrer_sous = sortie.filePath(QStringLiteral("impression.pdf"));
    resultats->exporter_pdf();
    std::cout << dialogues.enregistrer_sous->toStdString() << '\n';
    // The synthesis narrowed by a pin (the first cell that is not forced, at its largest
    // value) and the solutions sorted by overtime spread.
    const moteur::Synthese& synthese = resultats->vue.synthese();
    for (std::size_t e = 0; e < synthese.cases.size(); ++e) {
        const auto cellule = std::find_if(synthese.cases[e].begin(), synthese.cases[e].end(),
                                          [](const auto& c) { return !c.forcee(); });
        if (cellule == synthese.cases[e].end()) continue;
        resultats->fixer(
            {synthese.enseignants[e],
             synthese.niveaux[static_cast<std::size_t>(cellule - synthese.cases[e].begin())],
             cellule->max});
        resultats->tache->attendre();
        break;
    }
    resultats->trier(moteur::Tri::equilibre);
    resultats->tache->attendre();
    capturer(*resultats, sortie, "resultats-synthese");
    resultats->close();
}

// A search without solution (ten groups of 6e fixed for eight: single changes; twelve with
// Moreau: pairs): the warning with its "Pourquoi ?" part, over the constraints window.
void capturer_pourquoi(const std::filesystem::path& document, const QDir& sortie, bool paires) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    std::vector<const char*> fixes{"Martin", "Dubois", "Lefèvre", "Roux", "Fournier"};
    if (paires) fixes.push_back("Moreau");
    for (const char* enseignant : fixes) {
        auto& champs = **contraintes->ligne_de(enseignant)->niveaux.chercher("6e");
        champs.max.set(QStringLiteral("2"));
        champs.fixe.set(true);
    }
    dialogues.sur_pourquoi = [&](QWidget* parent, const QString& titre, const QString& texte,
                                 const Dialogues::Pourquoi& pourquoi) {
        DialoguePourquoi dialogue(parent, titre, texte, pourquoi);
        dialogue.liste_assouplissements->setCurrentRow(0);
        capturer(dialogue, sortie, paires ? "pourquoi-paires" : "pourquoi");
    };
    contraintes->lancer_recherche();
    contraintes->tache->attendre();
    contraintes->parent->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The screen of the offscreen platform named `nom` (outils/ecrans.json), or the primary one.
QScreen* ecran(const QString& nom) {
    for (QScreen* e : QGuiApplication::screens())
        if (e->name() == nom) return e;
    return QGuiApplication::primaryScreen();
}

// The three windows on a 1280×800 laptop with a large department: the main window, the
// constraints grid (scrolled to its far corner: the levels and names stay in view), the search
// in progress with its dialog, and the results.
void capturer_portable(const std::filesystem::path& document, const QDir& sortie) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    QScreen* portable = ecran(QStringLiteral("Portable"));
    principale.winId();
    principale.windowHandle()->setScreen(portable);
    principale.move(portable->availableGeometry().topLeft());
    style::tenir_dans_l_ecran(&principale);
    capturer(principale, sortie, "portable-principale");
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    capturer(*contraintes->parent, sortie, "portable-contraintes");
    contraintes->canvas->horizontalScrollBar()->setValue(
        contraintes->canvas->horizontalScrollBar()->maximum());
    contraintes->canvas->verticalScrollBar()->setValue(
        contraintes->canvas->verticalScrollBar()->maximum());
    capturer(*contraintes->parent, sortie, "portable-contraintes-defile");

    // A search held until cancelled, its dialog shown at once.
    contraintes->tache->ralentir = [](const std::stop_token& arret) {
        while (!arret.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        throw moteur::Annulation();
    };
    contraintes->tache->delai_dialogue = std::chrono::milliseconds(0);
    contraintes->lancer_recherche();
    while (!contraintes->tache->dialogue()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The dialog over the window, as the user sees it.
    QPixmap image = contraintes->parent->grab();
    {
        QWidget* dialogue = contraintes->tache->dialogue();
        const QPixmap devant = dialogue->grab();
        QPainter peintre(&image);
        peintre.drawPixmap((image.width() - devant.width()) / 2,
                           (image.height() - devant.height()) / 2, devant);
    }
    const QString progression = sortie.filePath(QStringLiteral("portable-progression.png"));
    image.save(progression);
    std::cout << progression.toStdString() << '\n';
    contraintes->tache->annuler();
    contraintes->tache->attendre();
    contraintes->tache->ralentir = nullptr;

    contraintes->lancer_recherche();
    contraintes->tache->attendre();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principale.ouvrir_resultats();
    auto* resultats = principale.findChild<FenetreResultats*>();
    if (!resultats) return;
    resultats->tache->attendre();
    capturer(*resultats, sortie, "portable-resultats");
    resultats->close();
}

// A count of 69 digits without a search: every solution is the same.
moteur::ListeSolutions solutions_immenses(moteur::Solution solution) {
    class Source final : public moteur::ListeSolutions::Source {
      public:
        explicit Source(moteur::Solution s) : solution_(std::move(s)) {}
        moteur::Nombre taille() const override {
            return moteur::Nombre("227" + std::string(66, '0'));
        }
        moteur::Solution solution(const moteur::Nombre&) const override { return solution_; }

      private:
        moteur::Solution solution_;
    };
    return moteur::ListeSolutions(std::make_shared<const Source>(std::move(solution)));
}

// The search of the main window's document from its constraints window, then the results
// window on its solutions, once its work is done.
FenetreResultats* rechercher_et_ouvrir_resultats(FenetrePrincipale& principale) {
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    contraintes->lancer_recherche();
    contraintes->tache->attendre();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    principale.ouvrir_resultats();
    auto* resultats = principale.findChild<FenetreResultats*>();
    resultats->tache->attendre();
    return resultats;
}

// The meeting: two distributions kept (in a copy of the document), the results window with
// its legend and kept list, the comparison (and its printed page), the main window's list,
// and a count too long for a title in a narrow window.
void capturer_reunion(const std::filesystem::path& document, const QDir& sortie) {
    QTemporaryDir dossier;
    const auto copie = std::filesystem::path(dossier.path().toStdString()) / "reunion.json";
    std::filesystem::copy_file(document, copie);
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {copie});
    principale.show();
    auto* resultats = rechercher_et_ouvrir_resultats(principale);
    resultats->retenues->retenir();
    resultats->trier(moteur::Tri::niveaux);
    resultats->tache->attendre();
    resultats->aller_suivant();
    resultats->retenues->retenir();
    capturer(*resultats, sortie, "resultats-reunion");
    resultats->aller_suivant();
    resultats->retenues->comparer();
    auto* comparaison = resultats->findChild<DialogueComparaison*>();
    comparaison->choisir({0, 1, 2});
    capturer(*comparaison, sortie, "comparaison");
    dialogues.enregistrer_sous = sortie.filePath(QStringLiteral("comparaison-page.pdf"));
    comparaison->exporter_pdf();
    std::cout << dialogues.enregistrer_sous->toStdString() << '\n';
    comparaison->close();
    resultats->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    capturer(principale, sortie, "principale-retenues");

    FenetreResultats immense(
        &principale, dialogues, solutions_immenses(principale.solutions[0]),
        principale.contraintes_utilisateur, principale.niveaux_souhaites,
        principale.nb_niveaux_max_utilisateur,
        "Cité scolaire internationale Jean-Baptiste Poquelin de la Haute-Vallée", "Maths");
    immense.resize(900, 560);
    immense.tache->attendre();
    capturer(immense, sortie, "resultats-compte-immense");
}

// A lycée team beyond the exact count: the search gives the first solutions found and the
// estimate of their number.
void capturer_hors_de_portee(const std::filesystem::path& document, const QDir& sortie) {
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {document});
    principale.show();
    auto* resultats = rechercher_et_ouvrir_resultats(principale);
    capturer(*resultats, sortie, "resultats-hors-de-portee");
    resultats->close();
}

// The teachers' wishes: the dialog of a row, the grid with their summaries, then the results
// window sorted by the wishes then by closeness to a kept distribution, the wishes met and
// missed marked in the detail (Moreau, who may take no 3e, wishes one: never met).
void capturer_voeux(const std::filesystem::path& document, const QDir& sortie) {
    QTemporaryDir dossier;
    const auto copie = std::filesystem::path(dossier.path().toStdString()) / "voeux.json";
    moteur::Valeur doc = document::lire_fichier(document);
    const std::pair<const char*, const char*> voeux[] = {
        {"Martin", R"({"3e": 2, "6e": 0})"}, {"Dubois", R"({"4e": 3})"}, {"Moreau", R"({"3e": 1})"},
        {"Girard", R"({"3e": 2, "5e": 2})"}, {"Roux", R"({"5e": 1})"},
    };
    for (const auto& [nom, valeur] : voeux)
        if (doc["enseignants"].contains(nom))
            doc["enseignants"][nom]["voeux"] = moteur::Valeur::parse(valeur);
    document::ecrire_fichier(copie, doc);
    moteur::reinitialiser_etat();
    DialoguesSilencieux dialogues;
    FenetrePrincipale principale(dialogues, {copie});
    principale.show();
    FenetreContraintes* contraintes = ouverture_fenetres::ouvrir_contraintes(principale);
    contraintes->modifier_voeux("Martin");
    if (contraintes->dialogue_voeux) {
        capturer(*contraintes->dialogue_voeux, sortie, "voeux-dialogue");
        contraintes->dialogue_voeux->reject();
    }
    capturer(*contraintes->parent, sortie, "contraintes-voeux");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    contraintes->parent->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* resultats = rechercher_et_ouvrir_resultats(principale);
    resultats->retenues->retenir();
    resultats->criteres_tri->reference->choisir_retenue(0);
    resultats->tache->attendre();
    resultats->trier(std::vector<moteur::Tri>{moteur::Tri::voeux, moteur::Tri::continuite});
    resultats->tache->attendre();
    capturer(*resultats, sortie, "resultats-voeux");
    resultats->close();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Offscreen, a large screen and two laptop ones (outils/ecrans.json).
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
    if (plateforme.isEmpty() || plateforme == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" HORALIS_ECRANS);
    QApplication application(argc, argv);
    if (argc < 3) {
        std::cerr
            << "Usage : horalis-captures DOSSIER_SORTIE DOCUMENT.json [GRAND.json [LYCEE.json]]\n";
        return 2;
    }
    const QDir sortie(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(sortie.path());
    const std::filesystem::path document = argv[2];
    DialoguesQt dialogues;

    {
        FenetrePrincipale principale(dialogues, {document});
        capturer(principale, sortie, "principale");
    }
    {
        moteur::reinitialiser_etat();
        FenetrePrincipale principale(dialogues, {});
        capturer(principale, sortie, "principale-defaut");
    }
    capturer_contraintes(document, sortie, "contraintes");

    QTemporaryDir dossier;
    const std::filesystem::path dix_niveaux =
        std::filesystem::path(dossier.path().toStdString()) / "dix_niveaux.json";
    document::ecrire_fichier(dix_niveaux, document_dix_niveaux());
    capturer_contraintes(dix_niveaux, sortie, "contraintes-10-niveaux");

    capturer_dialogues_niveaux(document, sortie);
    capturer_question_modifications(document, sortie);
    capturer_recherche(document, sortie);
    capturer_pourquoi(document, sortie, false);
    capturer_pourquoi(document, sortie, true);
    if (argc > 3) capturer_portable(argv[3], sortie);
    capturer_reunion(document, sortie);
    capturer_voeux(document, sortie);
    if (argc > 4) capturer_hors_de_portee(argv[4], sortie);
    return 0;
}
