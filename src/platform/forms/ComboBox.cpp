/*
 * Wraps a QComboBox to behave as the runtime's combo box. The style decides whether the box has an
 * edit field, and Click fires only when the user picks an item or ListIndex is set in code.
 * AddItem keeps an empty selection empty and records the appended row in NewIndex, which the
 * ItemData overload relies on. Index arguments are checked before Qt sees them and raise runtime
 * errors when out of range. textRoom measures the edit field so the window can be fitted to every
 * text that may stand in it.
 */
#include "ComboBox.h"

#include "Accessibility.h"
#include "ControlSupport.h"

#include "platform/vb/RuntimeError.h"

#include <QComboBox>
#include <QLineEdit>

namespace platform {

using namespace detail;

ComboBox::ComboBox(QWidget *parent, const QString &name, Style style)
    : Control(ControlKind::ComboBox, parent, name), mCombo(new QComboBox(this)), mStyle(style)
{
    mCombo->setEditable(style == Style::DropDownCombo);
    // With NoInsert, text typed and confirmed with Enter is not added as an item, so the list
    // changes only through AddItem and Clear.
    mCombo->setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from user interaction, not from setCurrentIndex, so setText and AddItem
    // raise no Click.
    connect(mCombo, &QComboBox::activated, this, [this] { emit Click(); });
    setInner(mCombo);
}

void ComboBox::refuseTyping()
{
    mTakesTyping = false;
    if (QLineEdit *edit = mCombo->lineEdit())
        edit->setReadOnly(true);
    presentAsChoiceList(this);
}

QString ComboBox::Text() const
{
    return mCombo->currentText();
}

void ComboBox::setText(const QString &text)
{
    if (mStyle == Style::DropDownList) {
        // MatchFixedString ignores case, so "apple" selects "Apple"; with no match, findText gives
        // -1 and nothing is selected.
        mCombo->setCurrentIndex(mCombo->findText(text, Qt::MatchFixedString));
        return;
    }
    const int index = mCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        mCombo->setCurrentIndex(index);
    } else {
        // Selecting -1 empties the edit field, so the text is set after it.
        mCombo->setCurrentIndex(-1);
        mCombo->setEditText(text);
    }
}

void ComboBox::Clear()
{
    mCombo->clear();
    if (mCombo->isEditable())
        mCombo->clearEditText();
    mNewIndex = -1;
}

void ComboBox::AddItem(const QString &text)
{
    // QComboBox selects the first item added to an empty list; the runtime selects nothing.
    const int before = mCombo->currentIndex();
    const QString beforeText = mCombo->currentText();
    mCombo->addItem(text);
    mNewIndex = mCombo->count() - 1;
    // For example, an empty list at index -1 moves to index 0 on its first addItem; this puts it
    // back to -1 and restores what the field showed.
    if (before == -1 && mCombo->currentIndex() != -1) {
        mCombo->setCurrentIndex(-1);
        if (mCombo->isEditable())
            mCombo->setEditText(beforeText);
    }
}

void ComboBox::AddItem(const QString &text, std::int32_t itemData)
{
    AddItem(text);
    // mNewIndex is the row AddItem just appended, since addItem always adds at the end.
    setItemData(mNewIndex, itemData);
}

std::int32_t ComboBox::ItemData(int index) const
{
    if (index < 0 || index >= mCombo->count())
        vb::raise(kInvalidPropertyArrayIndex, QStringLiteral("Invalid property array index"));
    return mCombo->itemData(index).toInt();
}

void ComboBox::setItemData(int index, std::int32_t data)
{
    if (index < 0 || index >= mCombo->count())
        vb::raise(kInvalidPropertyArrayIndex, QStringLiteral("Invalid property array index"));
    mCombo->setItemData(index, data);
}

int ComboBox::ListIndex() const
{
    return mCombo->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= mCombo->count())
        vb::raise(vb::err::InvalidPropertyValue);
    mCombo->setCurrentIndex(index);
    // Click fires even when the index was already the one set.
    emit Click();
}

int ComboBox::ListCount() const
{
    return mCombo->count();
}

QString ComboBox::List(int index) const
{
    if (index < 0 || index >= mCombo->count())
        vb::raise(kInvalidPropertyArrayIndex, QStringLiteral("Invalid property array index"));
    return mCombo->itemText(index);
}

std::optional<TextRoom> ComboBox::textRoom() const
{
    QStyleOptionComboBox option;
    option.initFrom(mCombo);
    option.rect = QRect(QPoint(), size());
    option.editable = mCombo->isEditable();
    option.frame = mCombo->hasFrame();
    const QRect field = mCombo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, mCombo);
    QStringList texts{Text()};
    for (int i = 0; i < mCombo->count(); ++i)
        texts.append(mCombo->itemText(i));
    // The width leaves out the line edit's text margin on both sides.
    const QSize room(field.width() - 2 * kLineEditTextMargin, field.height());
    return TextRoom{texts, room, mCombo->font(), false};
}

} // namespace platform
