#pragma once
// TTestPoint: the host class the conformance programs reach objects through.
// Scripts create points with the class method Create(X, Y); the scripter's
// host object owns every point it made.

#include "engine/scripter/scripter.h"

#include <QObject>

class TestPoint : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TTestPoint")

public:
    TestPoint(int x, int y, QObject *owner) : QObject(owner), X(x), Y(y) {}

    int X;
    int Y;
};

// Registers TTestPoint: properties X and Y, methods MoveBy(dx, dy),
// Distance2 (X*X + Y*Y) and Split(var x, var y), and the class method Create.
void RegisterTestPointClass(TseCustomScripter &scripter, QObject &owner);
