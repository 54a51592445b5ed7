#pragma once

#include <QStringView>

// The languages written in the common encodings of Chinese, Japanese and Korean.
enum class EastAsianLanguage { simplifiedChinese, traditionalChinese, japanese, korean };

// How many characters of the text are among the few hundred that the
// language writes most. The same bytes read in the wrong one of these
// encodings give characters just as valid, but seldom the most common ones.
int commonCharacterCount(QStringView text, EastAsianLanguage language);
