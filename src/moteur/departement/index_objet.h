#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "moteur/types.h"

namespace moteur {

// The members of a JSON object, found in constant time. The document's objects keep their
// keys' order and look a key up by a linear search: a hand-made document with thousands of
// members, looked up once per teacher or per level, would take quadratic time. Small objects
// are searched as they are.
class IndexObjet {
  public:
    // Nothing is found in a null pointer or a value that is not an object. The object must
    // outlive the index.
    explicit IndexObjet(const Valeur* objet) {
        if (!objet || !objet->is_object()) return;
        objet_ = objet;
        if (objet->size() <= PETIT) return;
        membres_.reserve(objet->size());
        for (auto it = objet->begin(); it != objet->end(); ++it)
            membres_.try_emplace(it.key(), &*it);
    }

    // The member under `cle`, or nullptr.
    const Valeur* chercher(const std::string& cle) const {
        if (!objet_) return nullptr;
        if (membres_.empty()) {
            auto it = objet_->find(cle);
            return it == objet_->end() ? nullptr : &*it;
        }
        auto it = membres_.find(cle);
        return it == membres_.end() ? nullptr : it->second;
    }

  private:
    static constexpr std::size_t PETIT = 16;
    const Valeur* objet_ = nullptr;
    std::unordered_map<std::string_view, const Valeur*> membres_;
};

}  // namespace moteur
