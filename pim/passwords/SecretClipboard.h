#pragma once
// Copies a secret to the clipboard the way password managers do: clipboard managers are told
// not to keep it ("x-kde-passwordManagerHint" = "secret"), and the clipboard is emptied after a
// while if it still holds that very copy.
#include <QString>

namespace duv {

constexpr int kSecretClipboardMs = 30000;

void CopySecretToClipboard(const QString& secret, int clearAfterMs = kSecretClipboardMs);

} // namespace duv
