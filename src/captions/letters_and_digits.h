#pragma once

#include <QStringView>

// How many Unicode scalars of the text are letters, marks or digits of any
// script (general categories L, M and N): what the editor counts as the
// characters of a caption. Spaces, punctuation and symbols don't count; a
// letter followed by a separate combining accent counts as two.
int lettersAndDigitsCount(QStringView text);
