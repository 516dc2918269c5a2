#pragma once

#include <QString>
#include <ostream>

#include "memo/settings/kanvo_settings.h"

// Readable failure output for the settings types.
QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os);
QT_END_NAMESPACE

namespace memo {
void PrintTo(const FontSpec& font, std::ostream* os);
void PrintTo(const TitleColumnGeometry& g, std::ostream* os);
void PrintTo(const KanvoSettings& s, std::ostream* os);
void PrintTo(const WindowRect& r, std::ostream* os);
}  // namespace memo
