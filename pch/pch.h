#pragma once
// Qt headers nearly every file includes; compiled once for the whole tree.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
