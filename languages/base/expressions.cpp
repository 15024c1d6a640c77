// Expressions: operators by precedence with optional short-circuit
// evaluation, and the literals.

#include "languages/base/pascal_script.h"

#include "engine/scripter/scripter.h"
#include "languages/base/literals.h"
#include "languages/base/pending_operator.h"

#include <array>

namespace {

// Precedence by opcode, from inOperNE to inOperNot: a lower number binds
// tighter, equal numbers associate to the left. inOperConcat has no text.
constexpr int kPrecedence[] = {
    4, 4, 4, 4, 4, 4, // <> >= <= = > <
    3, 3, 3, 3, 3,    // + (concat) - or xor
    2, 2, 2, 2, 2, 2, 2, // * / div mod and shl shr
    1, 1,             // ^ is
    0, 0,             // unary -, not
};
static_assert(sizeof(kPrecedence) / sizeof(int) == inOperNot - inOperNE + 1, "one precedence per operator");

int precedenceOf(TInstruction op) { return kPrecedence[op - inOperNE]; }

using baselang::PendingOperatorEntry;
using baselang::PendingOperatorNumber;
using baselang::PendingOperatorOpCode;

QString operLabel(std::int64_t number) { return QStringLiteral("@Oper%1").arg(number); }

// An operator's text trimmed and in capitals, the form the operator table
// holds. Every expression has operators, so an ASCII one is folded on the
// stack rather than copied, trimmed and upper-cased in new strings.
class OperatorKey {
public:
    explicit OperatorKey(QStringView token)
    {
        const QStringView text = token.trimmed();
        bool ascii = text.size() <= qsizetype(buffer_.size());
        for (qsizetype i = 0; ascii && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            ascii = c < 128;
            buffer_[std::size_t(i)] = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        }
        key_ = ascii ? QString::fromRawData(reinterpret_cast<const QChar *>(buffer_.data()), text.size())
                     : text.toString().toUpper();
    }
    OperatorKey(const OperatorKey &) = delete;
    OperatorKey &operator=(const OperatorKey &) = delete;

    const QString &text() const { return key_; }

private:
    std::array<char16_t, 16> buffer_;
    QString key_;
};

} // namespace

void TseKSTPascalScript::ExpressionBefore(TNoTerminalNode *) { PushNullStack(stPendingOperators); }

void TseKSTPascalScript::ExpressionAfter(TNoTerminalNode *)
{
    while (!PeekStackIsNull(stPendingOperators))
        emitPendingOperator(PopStack(stPendingOperators).asInt64());
    PopStack(stPendingOperators);
}

void TseKSTPascalScript::emitPendingOperator(std::int64_t entry)
{
    const TInstruction op = PendingOperatorOpCode(entry);
    AppendInstruction(op);
    if (Scripter().ShortBooleanEval && (op == inOperOr || op == inOperAnd))
        DefineLabel(operLabel(PendingOperatorNumber(entry)));
}

void TseKSTPascalScript::UnaryAfter(TNoTerminalNode *node)
{
    FCurrentOperator = ++FOperatorCount;
    const QString text = node->StrToken().trimmed().toUpper();
    if (text == QLatin1String("-"))
        PushStack(stPendingOperators, engine::Value::makeInt64(PendingOperatorEntry(inOperNeg, FCurrentOperator)));
    else if (text == QLatin1String("NOT"))
        PushStack(stPendingOperators, engine::Value::makeInt64(PendingOperatorEntry(inOperNot, FCurrentOperator)));
}

void TseKSTPascalScript::OperatorAfter(TNoTerminalNode *node)
{
    const OperatorKey key(node->StrTokenView());
    const auto found = Profile().OperatorTexts.constFind(key.text());
    if (found == Profile().OperatorTexts.constEnd()) {
        CompileErrorAt(QStringLiteral("Syntax error"), node->InputInitialPos());
        return;
    }
    const TInstruction op = found.value();
    FCurrentOperator = ++FOperatorCount;
    while (!PeekStackIsNull(stPendingOperators)
           && precedenceOf(PendingOperatorOpCode(StackTop(stPendingOperators)->Element.asInt64())) <= precedenceOf(op))
        emitPendingOperator(PopStack(stPendingOperators).asInt64());
    if (Scripter().ShortBooleanEval && (op == inOperOr || op == inOperAnd)) {
        AppendInstruction(op == inOperOr ? inTestIfTrue : inTestIfFalse);
        ReferenceLabel(operLabel(FCurrentOperator));
    }
    PushStack(stPendingOperators, engine::Value::makeInt64(PendingOperatorEntry(op, FCurrentOperator)));
}

// ---- literals ------------------------------------------------------------------

namespace {

// The bound of an array type written on an argument: a type text only, since
// no array is made for an argument.
bool isArgumentArrayBound(const TNoTerminalNode *node, const TRuleNumbers &rules)
{
    const TNoTerminalNode *arrayDecl = node->ParentNode();
    const TNoTerminalNode *type = arrayDecl ? arrayDecl->ParentNode() : nullptr;
    const TNoTerminalNode *group = type ? type->ParentNode() : nullptr;
    return arrayDecl && arrayDecl->NoTerminalIndex() == rules[rArrayDecl] && group
        && (group->NoTerminalIndex() == rules[rByRef] || group->NoTerminalIndex() == rules[rByVal]);
}

} // namespace

void TseKSTPascalScript::RealAfter(TNoTerminalNode *node)
{
    if (isArgumentArrayBound(node, Profile().Rules))
        return;
    // The literal read where it stands in the source, which outlives this
    // call: numbers are common enough that a copy per number shows.
    const QStringView token = node->StrTokenView().trimmed();
    const QString text = QString::fromRawData(token.data(), token.size());
    if (baselang::IsFloatLiteral(text)) {
        const double value = baselang::FloatLiteralValue(text);
        AppendInstruction(inPushDouble)->vDouble = value;
        return;
    }
    const std::int64_t value = baselang::IntegerLiteralValue(text);
    AppendInstruction(inPushInteger)->valueInt64 = value;
}

void TseKSTPascalScript::HexAfter(TNoTerminalNode *node)
{
    AppendInstruction(inPushInteger)->valueInt64 = baselang::HexLiteralValue(node->StrToken().trimmed());
}

void TseKSTPascalScript::StringAfter(TNoTerminalNode *node)
{
    // The whole token: its text up to a comment opening (StrToken) would end
    // a literal such as 'http://host' inside its quotes.
    const QStringView token = node->TokenView().trimmed();
    const QChar delimiter = Profile().StringDelimiter;
    const bool codes = Profile().CharacterCodes;
    const QString literal = token.left(baselang::StringLiteralLength(token, delimiter, codes)).toString();
    AppendInstruction(inPushString)->vString = baselang::DecodeStringLiteral(literal, delimiter);
}

void TseKSTPascalScript::VectorAfter(TNoTerminalNode *node)
{
    AppendInstruction(inArrayOf)->vInteger = expressionsIn(node);
}

bool TseKSTPascalScript::emitValueWord(const QString &upperName)
{
    const qsizetype index = Profile().ValueWords.indexOf(upperName);
    if (index < 0)
        return false;
    TSimplifiedCode *push = AppendInstruction(inPushConst);
    push->vByte = std::uint8_t(index);
    push->vString = upperName;
    return true;
}
