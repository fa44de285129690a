#pragma once
// Reads the printed text of a picture (a scanned bill, say) with Tesseract. Slow on a full
// page, so callers run it off the window's thread; it touches no widget.
#include <QImage>
#include <QString>
#include <atomic>
#include <optional>

namespace duv {

// The language data Tesseract reads with: the setting "Ocr/Language", English by default
// ("eng", "deu", "eng+fra" ...).
QString TextRecognitionLanguage();

// The picture's text, lines joined with "\n"; empty when it holds none. nullopt with the
// reason when the language data is missing, the picture cannot be read or cancel was set
// (checked as the words come in).
std::optional<QString> RecogniseText(const QImage& picture, const QString& language,
                                     QString* error = nullptr,
                                     const std::atomic_bool* cancel = nullptr);

} // namespace duv
