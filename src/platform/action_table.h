#pragma once
// Windows describe their commands as tables: one row per command with its menu caption row,
// toolbar hint row, shortcut and icon, one row per menu, and the toolbar's order. These builders
// turn such tables into QActions, menus and a toolbar, and re-caption them on a language switch,
// so each window keeps only its tables and its handlers.
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QWidget>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

namespace korvel::platform {

template <class Id>
struct ActionSpec {
    Id id;
    const char* name;    // object name of the menu item
    int menuRow;         // menu-table row of the caption
    int hintRow;         // hint-table row of the toolbar hint; 0 = no toolbar button
    const char* button;  // object name of the toolbar button
    const char* icon;    // file name (without ".svg") in the window's icon folder
    const char* key;
    bool checkable;
};

// A menu with its caption row and items; nullopt items are separators.
template <class Id>
struct MenuSpec {
    const char* name;
    int row;
    std::initializer_list<std::optional<Id>> items;
};

// True when row i of `specs` describes the command whose id is i, so ids index the table.
template <class Id, std::size_t N>
constexpr bool inIdOrder(const std::array<ActionSpec<Id>, N>& specs) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(specs[i].id) != i) return false;
    return true;
}

// One QAction per row, owned by `owner`; icons come from `iconFolder` (a resource path ending "/").
template <class Id, std::size_t N>
void createActions(QObject* owner, const std::array<ActionSpec<Id>, N>& specs,
                   const QString& iconFolder, std::array<QAction*, N>& out) {
    for (const ActionSpec<Id>& def : specs) {
        auto* a = new QAction(owner);
        a->setObjectName(def.name);
        a->setShortcut(QKeySequence(def.key));
        a->setCheckable(def.checkable);
        if (def.icon) a->setIcon(QIcon(iconFolder + def.icon + ".svg"));
        out[static_cast<std::size_t>(def.id)] = a;
    }
}

// The window's menus in table order, filled with the table's actions and separators.
template <class Id, std::size_t N, std::size_t M>
void createMenus(QWidget* parent, const std::array<MenuSpec<Id>, M>& specs,
                 const std::array<QAction*, N>& actions, std::array<QMenu*, M>& out) {
    for (std::size_t m = 0; m < M; ++m) {
        out[m] = new QMenu(parent);
        out[m]->setObjectName(specs[m].name);
        for (const auto& item : specs[m].items) {
            if (item)
                out[m]->addAction(actions[static_cast<std::size_t>(*item)]);
            else
                out[m]->addSeparator();
        }
    }
}

// Adds the toolbar's buttons left to right (nullopt = a gap) and names each button.
template <class Id, std::size_t N, std::size_t T>
void fillToolbar(QToolBar* bar, const std::array<std::optional<Id>, T>& items,
                 const std::array<ActionSpec<Id>, N>& specs,
                 const std::array<QAction*, N>& actions) {
    for (const auto& item : items) {
        if (!item) {
            bar->addSeparator();
            continue;
        }
        QAction* a = actions[static_cast<std::size_t>(*item)];
        bar->addAction(a);
        bar->widgetForAction(a)->setObjectName(specs[static_cast<std::size_t>(*item)].button);
    }
}

// Captions menus and actions in the current language: `menuText(row)` and `hintText(row)` give a
// row of the window's menu and hint tables as a QString.
template <class Id, std::size_t N, std::size_t M, class MenuText, class HintText>
void captionActions(const std::array<ActionSpec<Id>, N>& specs,
                    const std::array<MenuSpec<Id>, M>& menuSpecs,
                    const std::array<QAction*, N>& actions, const std::array<QMenu*, M>& menus,
                    MenuText menuText, HintText hintText) {
    for (std::size_t m = 0; m < M; ++m) menus[m]->setTitle(menuText(menuSpecs[m].row));
    for (const ActionSpec<Id>& def : specs) {
        QAction* a = actions[static_cast<std::size_t>(def.id)];
        a->setText(menuText(def.menuRow));
        if (def.hintRow) a->setToolTip(hintText(def.hintRow));
    }
}

}  // namespace korvel::platform
