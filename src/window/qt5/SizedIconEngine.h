#pragma once

#include <QIconEngine>

// An icon engine that says its sizes through drawnSizes(): Qt 5's availableSizes() is const.
class SizedIconEngine : public QIconEngine
{
public:
    QList<QSize> availableSizes(QIcon::Mode = QIcon::Normal,
                                QIcon::State = QIcon::Off) const override
    {
        return drawnSizes();
    }

protected:
    virtual QList<QSize> drawnSizes() const = 0;
};
