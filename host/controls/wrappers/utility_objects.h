#pragma once
// Small script objects: TmvControl (names and version texts) and TMvMath
// (random whole numbers in a range).

#include "toolkit/component.h"

namespace host::controls {

class TmvControl : public toolkit::TComponent {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TmvControl(toolkit::TComponent *AOwner = nullptr) : TComponent(AOwner) {}

    // Raises as setting Name does.
    Q_INVOKABLE void SetName(const QString &AName) { TComponent::SetName(AName); }
    Q_INVOKABLE QString ComponentName() const { return Name(); }
    Q_INVOKABLE QString ClassName() const { return TComponent::ClassName(); }
    // "1.0.2.5" from 1, 0, 2, 5.
    Q_INVOKABLE QString GetVersionNumber(qint8 AMaj, qint8 AMin, qint8 ARel, qint8 ABld) const;

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvMath : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvMath(QObject *parent = nullptr) : QObject(parent) {}

    // From the lower bound up to the upper bound less one; the lower bound
    // when the range is empty (max at or below min).
    Q_INVOKABLE int GenerateRandom(int xMinRange, int xMaxRange) const;

    int MvTagInt = 0;
    QString MvTagStr;
};

} // namespace host::controls
