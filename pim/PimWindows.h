#pragma once
// The secondary windows of the personal-information pages.
#include "services/SecondaryWindow.h"

namespace duv {

class TToDoList_Add : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TToDoList_Add(QWidget* parent = nullptr)
        : SecondaryWindow(QStringLiteral("TToDoList_Add"), QStringLiteral("To Do List"), parent)
    {
    }
};

} // namespace duv
