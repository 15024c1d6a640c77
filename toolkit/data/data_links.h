#pragma once
// The links that bind a control to the dataset of a bind source (or data
// source): TLinkGridToDataSource (a grid shows every visible field) and
// TLinkListControlToField (a list shows one field as its items' text, and
// more through fill expressions). A link is active from its creation; it
// binds as soon as it has a source with a dataset and a control, follows
// every change of either, and unbinds the control when it goes.

#include "toolkit/collection.h"
#include "toolkit/data/bind_source.h"
#include "toolkit/data/data_bound_control.h"

#include <functional>
#include <memory>

namespace toolkit {

// Keeps one control bound to one source's dataset.
class TLinkBinding : public QObject {
    Q_OBJECT

public:
    explicit TLinkBinding(std::function<std::vector<TFieldFill>()> fills);
    ~TLinkBinding() override;

    TComponent *source() const { return source_.data(); }
    void setSource(TComponent *source);
    TComponent *control() const { return control_.data(); }
    void setControl(TComponent *control);
    bool active() const { return active_; }
    void setActive(bool active);
    // Binds again with what is set now.
    void refresh();

private:
    std::function<std::vector<TFieldFill>()> fills_;
    QPointer<TComponent> source_;
    QPointer<TComponent> control_;
    QPointer<QObject> bound_;
    QMetaObject::Connection sourceChanged_;
    QMetaObject::Connection sourceGone_;
    QMetaObject::Connection controlGone_;
    bool active_ = true;
};

class TContainedBindComponent : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Category READ Category WRITE SetCategory)
    Q_PROPERTY(toolkit::TBindingsList *BindingsList READ BindingsList WRITE SetBindingsList)

public:
    Q_INVOKABLE explicit TContainedBindComponent(toolkit::TComponent *AOwner = nullptr);
    ~TContainedBindComponent() override;

    QString Category() const { return category_; }
    void SetCategory(const QString &value) { category_ = value; }
    TBindingsList *BindingsList() const { return bindingsList_.data(); }
    void SetBindingsList(TBindingsList *value);

private:
    QString category_;
    QPointer<TBindingsList> bindingsList_;
};

class TLinkGridToDataSource : public TContainedBindComponent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TComponent *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(toolkit::TComponent *GridControl READ GridControl WRITE SetGridControl)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    Q_INVOKABLE explicit TLinkGridToDataSource(toolkit::TComponent *AOwner = nullptr);
    ~TLinkGridToDataSource() override;

    TComponent *DataSource() const { return binding_->source(); }
    void SetDataSource(TComponent *value) { binding_->setSource(value); }
    TComponent *GridControl() const { return binding_->control(); }
    void SetGridControl(TComponent *value) { binding_->setControl(value); }
    bool Active() const { return binding_->active(); }
    void SetActive(bool value) { binding_->setActive(value); }

private:
    std::unique_ptr<TLinkBinding> binding_;
};

// One fill expression: a field of the source and the item member it fills.
class TFormatExpressionItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString SourceMemberName READ SourceMemberName WRITE SetSourceMemberName)
    Q_PROPERTY(QString ControlMemberName READ ControlMemberName WRITE SetControlMemberName)

public:
    Q_INVOKABLE explicit TFormatExpressionItem(toolkit::TCollection *Collection = nullptr);

    QString SourceMemberName() const { return source_; }
    void SetSourceMemberName(const QString &value);
    QString ControlMemberName() const { return control_; }
    void SetControlMemberName(const QString &value);

private:
    QString source_;
    QString control_;
};

class TLinkListControlToField : public TContainedBindComponent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TComponent *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(toolkit::TComponent *Control READ Control WRITE SetControl)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(toolkit::TCollection *FillExpressions READ FillExpressions)

public:
    Q_INVOKABLE explicit TLinkListControlToField(toolkit::TComponent *AOwner = nullptr);
    ~TLinkListControlToField() override;

    TComponent *DataSource() const { return binding_->source(); }
    void SetDataSource(TComponent *value) { binding_->setSource(value); }
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString &value);
    TComponent *Control() const { return binding_->control(); }
    void SetControl(TComponent *value) { binding_->setControl(value); }
    bool Active() const { return binding_->active(); }
    void SetActive(bool value) { binding_->setActive(value); }
    TCollection *FillExpressions() const { return fillExpressions_.get(); }

private:
    std::vector<TFieldFill> fills() const;

    QString fieldName_;
    std::unique_ptr<TCollection> fillExpressions_;
    std::unique_ptr<TLinkBinding> binding_;
};

} // namespace toolkit
