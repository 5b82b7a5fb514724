#pragma once

#include "form/ControlsColumn.h"

#include <functional>

// A control list laid out outside the form page (a list's filter controls, a card's columns), with
// the routing of its controls' commands to its owner.
class ControlsToWidget : public QWidget {
    Q_OBJECT
public:
    using OwnerCommand = std::function<void(qint64 id, const GenCommand &command)>;

    struct Inputs {
        ScreenContext screen;
        GenListFormPtr definition;
        QString tableName;
        QString parentTableName;
        qint64 parentId = 0;
        qint64 objectId = 0;
        GenControls controls;
        GenControls extraControls;
        FormKey formKey;
        bool isSelect = false;
        bool isListContext = false;
        bool isCompact = false;
        double maxWidth = 1000;
        OwnerCommand onCommand;
        std::function<void(const GenControlPtr &control)> onDropdown;
    };

    explicit ControlsToWidget(Inputs inputs, QWidget *parent = nullptr);

    ControlsColumn *column() const { return m_controlsColumn; }
    // What a control's report becomes for the owner.
    static void route(const Inputs &inputs, qint64 id, const GenCommand &command,
                      const GenControlPtr &control);

private:
    ControlsColumn *m_controlsColumn;
};
