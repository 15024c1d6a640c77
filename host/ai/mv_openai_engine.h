#pragma once
// TmvOpenAIEngine: a chat with a chat-completions service for scripts. The
// component keeps the conversation, sends all of it with each request and
// adds the answers; scripts learn of new messages and failures through
// their event texts, run by the parent form's event dispatch.
//
// Requests are asynchronous on the main thread (chat_transport.h): the
// history is only ever touched there, and the request body is a snapshot
// taken when the request starts. One start routine refuses while a request
// runs, so neither LastRequest nor a send made from inside OnNewMessageEvent
// can start a second one.

#include "host/ai/chat_protocol.h"
#include "host/ai/chat_transport.h"
#include "toolkit/component.h"
#include "toolkit/controls/memo.h"
#include "toolkit/forms/form.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace host {

class TmvOpenAIEngine : public toolkit::TComponent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TCommonCustomForm *ParentForm READ ParentForm WRITE SetParentForm)
    Q_PROPERTY(toolkit::TMemo *ChatMemo READ ChatMemo WRITE SetChatMemo)
    Q_PROPERTY(toolkit::TMemo *MemoQuery READ MemoQuery WRITE SetMemoQuery)
    Q_PROPERTY(float Temperature READ Temperature WRITE SetTemperature)
    Q_PROPERTY(QString ChatId READ ChatId WRITE SetChatId)
    Q_PROPERTY(QString OnNewMessageEvent MEMBER onNewMessageEvent_)
    Q_PROPERTY(QString OnOpenAIExceptionEvent MEMBER onOpenAIExceptionEvent_)
    Q_PROPERTY(QString OnExceptionEvent MEMBER onExceptionEvent_)
    Q_PROPERTY(QString NewMessageContent READ NewMessageContent)

public:
    Q_INVOKABLE explicit TmvOpenAIEngine(toolkit::TComponent *AOwner = nullptr);
    ~TmvOpenAIEngine() override;

    // The access key of the requests; the configured key until a script sets one.
    Q_INVOKABLE void SetToken(const QString &sToken);
    // Adds a user message and, unless it is a "/system " instruction, asks
    // for an answer. Ignored while an answer is awaited or when empty.
    // Returns ""; answers arrive through the events.
    Q_INVOKABLE QString SendAIMessage(const QString &mvText);
    // After a failed request: sends it again with the history as it now
    // stands. Does nothing when there is nothing to repeat or a request runs.
    Q_INVOKABLE void LastRequest();

    toolkit::TCommonCustomForm *ParentForm() const { return parentForm_; }
    void SetParentForm(toolkit::TCommonCustomForm *value) { parentForm_ = value; }
    toolkit::TMemo *ChatMemo() const { return chatMemo_; }
    void SetChatMemo(toolkit::TMemo *value) { chatMemo_ = value; }
    toolkit::TMemo *MemoQuery() const { return memoQuery_; }
    void SetMemoQuery(toolkit::TMemo *value) { memoQuery_ = value; }
    float Temperature() const { return temperature_; }
    void SetTemperature(float value) { temperature_ = value; }
    QString ChatId() const { return chatId_; }
    void SetChatId(const QString &value) { chatId_ = value; }
    QString NewMessageContent() const { return newMessageContent_; }

    const std::vector<ChatEntry> &history() const { return history_; }
    bool isBusy() const { return busy_; }
    bool hasLastRequest() const { return canRepeat_; }

private:
    void addMessage(const QString &text, bool fromUser);
    void startRequest();
    void requestFinished(const ChatReply &reply);
    void failRequest(const QString &message, bool serviceError);
    void runEvent(const QString &scriptText);

    QPointer<toolkit::TCommonCustomForm> parentForm_;
    QPointer<toolkit::TMemo> chatMemo_;
    QPointer<toolkit::TMemo> memoQuery_;
    float temperature_ = 0.2f;
    QString chatId_;
    QString token_;
    bool tokenSet_ = false;
    QString onNewMessageEvent_;
    QString onOpenAIExceptionEvent_;
    QString onExceptionEvent_;
    QString newMessageContent_;

    std::vector<ChatEntry> history_;
    bool busy_ = false;
    bool canRepeat_ = false;
    // Declared in this order: an exchange goes before its client.
    std::unique_ptr<IChatClient> client_;
    std::unique_ptr<IChatExchange> exchange_;
};

} // namespace host
