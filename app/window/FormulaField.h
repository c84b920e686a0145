#pragma once
// A formula field: a free-text field until it becomes a pick list of prepared
// formulas. Texts cross this edge in code page 1251; a character that the code
// page cannot hold comes out as '?'.

#include <QComboBox>

#include <string>

class TFormulaField : public QComboBox {
    Q_OBJECT
public:
    TFormulaField(QWidget* parent, QRect place, const char* hint);

    std::string Text() const;
    void SetText(const std::string& text);
    // As if the whole text were selected and the new one typed over it: the
    // field's own undo brings the old text back. Free-text fields only.
    void TypeOver(const std::string& text);

    // Turns the field into a fixed-height drop-down list without free typing,
    // whose open list shows "%d: %s" for each item.
    void MakePickList();
    bool IsPickList() const { return !isEditable(); }

protected:
    // As a free-text field it looks like an edit: a frame and the text, no button.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The text of item `index` (0-based) in the open pick list: "%d: %s" with the
// 1-based number. The closed field shows the item alone.
QString FormulaListItemText(int index, const QString& item);
