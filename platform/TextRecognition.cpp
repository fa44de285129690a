/*
 * Runs one picture through a Tesseract engine made for that call: load the language data, hand
 * over grey pixels and resolution, recognise under a cancel check, then tidy the lines. Every
 * failure leaves through one helper that sets the error.
 */
#include "platform/TextRecognition.h"

#include "platform/Settings.h"

#include <leptonica/allheaders.h>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

namespace duv {

QString TextRecognitionLanguage()
{
    return UserSetting(QStringLiteral("Ocr/Language"), QStringLiteral("eng"));
}

std::optional<QString> RecogniseText(const QImage& picture, const QString& language, QString* error,
                                     const std::atomic_bool* cancel)
{
    const auto fail = [error](const QString& reason) -> std::optional<QString> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (picture.isNull())
        return fail(QStringLiteral("There is no picture to read."));
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, language.toUtf8().constData()) != 0)
        return fail(
            QStringLiteral("The text recognition data for \"%1\" is not installed.").arg(language));
    // Grey levels are all Tesseract looks at; one byte a pixel keeps a page small.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // One byte a pixel; the row length is passed separately because QImage pads rows to multiples
    // of four bytes.
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    // Dots per metre times 0.0254 is dots per inch: 11811 gives 300. Unset or below 70 counts as
    // unknown, and 300 is assumed.
    const int dpi = picture.dotsPerMeterX() > 0 ? qRound(picture.dotsPerMeterX() * 0.0254) : 0;
    api.SetSourceResolution(dpi >= 70 ? dpi : 300);
    tesseract::ETEXT_DESC monitor;
    // The monitor takes only a plain void pointer; the callback just reads the flag through it.
    monitor.cancel_this = const_cast<std::atomic_bool*>(cancel);
    monitor.cancel = [](void* flag, int) {
        return flag && static_cast<const std::atomic_bool*>(flag)->load();
    };
    const bool recognised = api.Recognize(&monitor) == 0;
    // Asked before the result, so a cancel that arrives late still discards the text.
    if (cancel && cancel->load())
        return fail(QStringLiteral("Text recognition was cancelled."));
    if (!recognised)
        return fail(QStringLiteral("The picture could not be read."));
    // The caller owns this buffer, so it outlives End.
    const std::unique_ptr<char[]> text(api.GetUTF8Text());
    api.End();
    if (!text)
        return fail(QStringLiteral("The picture could not be read."));
    QString result = QString::fromUtf8(text.get()).trimmed();
    // Tesseract ends paragraphs with blank lines; a note keeps just the lines.
    QStringList lines = result.split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace duv
