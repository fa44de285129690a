#pragma once
// The secondary windows of the media pages.
#include "services/SecondaryWindow.h"

namespace duv {

class TArtistMain : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TArtistMain(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TArtistMain"), QStringLiteral("Artist Add/Save"), parent)
    {
    }
};

} // namespace duv
