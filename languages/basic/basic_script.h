#pragma once
// TseBasicScript: a script of the Basic dialect.
//
// It is the base language's script class with Basic's own grammar: every
// construct that compiles the same way (loops, if, select case, try,
// expressions, member chains and calls, with) runs the base language's
// generator, hooked on Basic's rule numbers; the constructs of Basic's own
// (the program frame, Sub and Function with visibility, Dim with initial
// values, Const, the Do loops, ElseIf, Exit and Return, New, number
// literals, Lib declarations) have generators here. The table of hooks is in
// basic_script.cpp; the generators are grouped by what they compile.

#include "languages/base/pascal_script.h"
#include "languages/basic/basic_refactor.h"

class TseBasicScript : public TseKSTPascalScript {
public:
    explicit TseBasicScript(TseScripts &collection);
    ~TseBasicScript() override;

    // A scripter's script factory that makes Basic scripts.
    static TseCustomScripter::ScriptFactoryProc Factory();

    // Brings "#FORM class, file" and "#CLASS class" comments into effect;
    // `comment` runs from the "#" to the line end that closes it.
    void ExtractDirective(const QString &comment) override;
    void Clear() override;

protected:
    bool ifHasElse(const TNoTerminalNode *ifNode) const override;
    QString resultVariableName(const TseRoutineInfo &routine) const override;

private:
    using BasicHandler = void (TseBasicScript::*)(TNoTerminalNode *node);
    void hookBasicRules();

    // ---- program, routines and declarations (basic_declarations.cpp) -------
    void ProgramBefore(TNoTerminalNode *node);       // 0
    void ProgramAfter(TNoTerminalNode *node);        // 0
    void MainBefore(TNoTerminalNode *node);          // 1
    void RoutineAfter(TNoTerminalNode *node);        // 4, 5
    void ExternalAfter(TNoTerminalNode *node);       // 7
    void InputArgsAfter(TNoTerminalNode *node);      // 11
    void VarListAfter(TNoTerminalNode *node);        // 18
    void ConstDeclAfter(TNoTerminalNode *node);      // 17
    void LabelAfter(TNoTerminalNode *node);          // 55
    void beginBasicRoutine(TNoTerminalNode *node, bool isMain);

    // ---- statements (basic_statements.cpp) ----------------------------------
    void TestLoopExprAfter(TNoTerminalNode *node);   // 39
    void LoopTestExprAfter(TNoTerminalNode *node);   // 41
    void ElseIfBefore(TNoTerminalNode *node);        // 49
    void ExitSubAfter(TNoTerminalNode *node);        // 74
    void ExitFunctionAfter(TNoTerminalNode *node);   // 75
    void ExitDoAfter(TNoTerminalNode *node);         // 76
    void ExitForAfter(TNoTerminalNode *node);        // 77
    void ReturnAfter(TNoTerminalNode *node);         // 78
    void exitRoutine(bool fromFunction);
    void invalidExit();

    // ---- literals and elements (basic_expressions.cpp) ----------------------
    void RealAfter(TNoTerminalNode *node);           // 57
    void HexAfter(TNoTerminalNode *node);            // 58
    void NewCallCodeBefore(TNoTerminalNode *node);   // 29

    TSimplifiedCode *globalPrepare_ = nullptr;
};
