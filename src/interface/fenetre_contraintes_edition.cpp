// The constraints window's commands that edit the working level table and teacher list, apply
// the global maximum of levels and reset the inputs. Bound to their buttons and menu entries;
// their work is still to come.

#include "interface/fenetre_contraintes.h"

void FenetreContraintes::appliquer_nb_max_niveaux() {}

void FenetreContraintes::ajouter_niveau() {}

void FenetreContraintes::supprimer_niveau() {}

void FenetreContraintes::modifier_niveau() {}

void FenetreContraintes::ajouter_enseignant() {}

void FenetreContraintes::supprimer_enseignant() {}

void FenetreContraintes::reinitialiser() {}
