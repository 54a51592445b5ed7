#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

// The inline marks the service and the forms write in their texts: **strong**,
// *emphasis* or _emphasis_, `code` and [links](address). Everything else is
// escaped, so a text can never bring markup of its own into a label. Links
// are kept only for addresses the program is willing to open; any other link
// shows as its words alone.
QString inlineMarkdownHtml(QStringView text);

// http, https and mailto; nothing else is opened from a text.
bool isOpenableLink(const QUrl& url);
