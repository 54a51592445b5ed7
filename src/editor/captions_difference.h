#pragma once

#include "captions/captions.h"
#include "editor/document_settings.h"

#include <optional>
#include <vector>

// What turns one caption document into another, kept small: the words the
// two do not share at their start and at their end, and the settings of the
// whole document. An undo step holds one for as long as the undo stack keeps
// the step, so a long session on a long video holds the words it changed,
// not a copy of the document per step.
class CaptionsDifference {
public:
    // What turns `base` into `target`.
    static CaptionsDifference between(const Captions& base, const Captions& target);

    // The two documents were equal.
    bool isEmpty() const;
    // Whether `document` is the base it was made against: replayed over
    // any other document, it would make one nobody had.
    bool fits(const Captions& document) const;
    // Words at the start and at the end that the two documents share.
    int sharedAtStart() const { return shared_; }
    int sharedAtEnd() const { return sharedAtEnd_; }
    bool settingsDiffer() const { return settingsDiffer_; }

    // Turns the base into the target in place, and this into the difference
    // that turns the target back into the base. Needs fits(document).
    void swap(Captions& document);

private:
    int shared_ = 0;          // words both documents begin with
    int sharedAtEnd_ = 0;     // words both end with, apart from those
    int replacedCount_ = 0;   // the base's words between the two
    std::vector<Word> words_; // the target's words in their place
    DocumentSettings settings_;  // the target's
    bool settingsDiffer_ = false;
    // Of the whole base and the whole target: the difference itself holds
    // too little of either to recognise it.
    std::size_t baseFingerprint_ = 0;
    std::size_t targetFingerprint_ = 0;
};
