#include "pim/passwords/SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace duv {

void CopySecretToClipboard(const QString& secret, int clearAfterMs)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    data->setText(secret);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    clipboard->setMimeData(data);
    // The clipboard owns the data and deletes it once anything else is copied; comparing the
    // object, not the text, needs no copy of the secret kept here.
    const QPointer<QMimeData> copied(data);
    QTimer::singleShot(clearAfterMs, clipboard, [clipboard, copied] {
        if (copied && clipboard->mimeData() == copied.data())
            clipboard->clear();
    });
}

} // namespace duv
