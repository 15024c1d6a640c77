#pragma once
// A scripter prepared as the host prepares one for toolkit scripts (the
// toolkit's classes, the align constants, Application and Screen), and the
// two ways the tests run a script: for its result, or for the error a
// script's handler would see.

#include "languages/app_scripter.h"

#include <gtest/gtest.h>

#include <QString>

class ToolkitScriptFixture : public ::testing::Test {
protected:
    void SetUp() override;

    engine::Value run(const QString &source);
    // The error's text without the machine's position report, or
    // "(no error)".
    QString failure(const QString &source);

    KSTScripter scripter{slPascal};
};
