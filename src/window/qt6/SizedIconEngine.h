#pragma once

#include <QIconEngine>

// An icon engine that says its sizes through drawnSizes(): Qt 6's availableSizes() is not const.
class SizedIconEngine : public QIconEngine
{
public:
    QList<QSize> availableSizes(QIcon::Mode = QIcon::Normal, QIcon::State = QIcon::Off) override
    {
        return drawnSizes();
    }

protected:
    virtual QList<QSize> drawnSizes() const = 0;
};
