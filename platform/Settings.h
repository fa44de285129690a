#pragma once
// Per-user settings beyond the data root's own files: where web services and the maker's
// pages live, so a mirror or a test can point them elsewhere.
#include <QString>

namespace duv {

// The setting's value, or the fallback when it is unset or empty.
QString UserSetting(const QString& key, const QString& fallback);
// A web host from the settings (or the fallback) without trailing slashes, so that fixed paths
// can follow it.
QString HostSetting(const QString& key, const QString& fallback);
void SetUserSetting(const QString& key, const QString& value);

// The maker's web site; its pages hang below it.
QString MakerSite();
// A page of the maker's site: the setting "MakerPages/<role>" when set, else the site plus
// the default path.
QString MakerPage(const QString& role, const QString& defaultPath);

} // namespace duv
