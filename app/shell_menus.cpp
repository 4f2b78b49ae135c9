// The menus of the main window: one table of every menu and item in menu
// order (designer name, caption, shortcut). It only creates them; each item
// starts disabled and the SetUpX of the subsystem that builds its command
// connects and enables it (EnableCommand / ConnectCommand below).
#include <QAbstractButton>
#include <QActionGroup>
#include <QMenuBar>

#include "app/FormMain.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"

namespace {

using MenuMember = QMenu* TFormMain::*;
using ActionMember = QAction* TFormMain::*;
using GroupMember = QActionGroup* TFormMain::*;

// A BarMenu, PopupMenu or SubMenu row makes a menu and stores it in a member of the form. Item and
// Separator rows add to a menu through that member, so the row that makes a menu has to come
// before the rows that fill it. A BarItem goes straight onto the menu bar, and a LooseItem is put
// in no menu at all.
enum class RowKind { BarMenu, PopupMenu, SubMenu, Item, BarItem, LooseItem, Separator };
// Everything but None makes the item checkable, and the two Checked values also start it ticked.
// CreateMenus treats Check and Radio alike: what makes radio items exclude each other is the group
// of the row, so a Radio row without a group would behave as a plain check mark.
enum class Mark { None, Check, Checked, Radio, RadioChecked };

// Menus, actions and groups are given as pointers to members of TFormMain, not to objects, so the
// table can exist before any form does; CreateMenus applies them to its own form. The helpers
// below fill the fields by position, so a new or moved field means changing them too.
struct MenuRow {
  RowKind kind;
  // Stays null for BarItem and LooseItem, whose branches in CreateMenus do not use it.
  MenuMember menu = nullptr;      // the menu the row belongs to (or the menu it makes)
  MenuMember submenu = nullptr;   // SubMenu: the menu it makes inside `menu`
  ActionMember action = nullptr;  // Item, BarItem, LooseItem
  // KV_ITEM takes it from the spelling of the member itself, so renaming a member also renames its
  // action.
  const char* name = "";          // the item's designer name
  // UTF-8 text, in which an & marks the letter that opens the menu from the keyboard.
  const char* caption = "";
  // A key and its modifiers in one int, or 0 for an item without a shortcut.
  int key = 0;
  Mark mark = Mark::None;
  GroupMember group = nullptr;    // radio items: their group
};

// Packs the modifiers and the key into the one int that the key field holds: Ctrl+N is 0x04000000
// | 0x4E = 0x0400004E. CreateMenus hands it back to QKeySequence unchanged.
constexpr int K(QKeyCombination c) { return c.toCombined(); }
// The two nulls and the empty name hold the places of submenu, action and name, so that the
// caption lands in its own field.
constexpr MenuRow Bar(MenuMember m, const char* caption) { return {RowKind::BarMenu, m, nullptr, nullptr, "", caption}; }
// Takes no caption because the menu is not put on the bar: it opens from a button or as a context
// menu.
constexpr MenuRow Popup(MenuMember m) { return {RowKind::PopupMenu, m}; }
// The parent must have been made by an earlier row. Rows for the parent may go on after those of
// the submenu: N111 follows the three FormatMenu items and still lands in ColourMenu, because each
// row names its own menu.
constexpr MenuRow Sub(MenuMember parent, MenuMember m, const char* caption) {
  return {RowKind::SubMenu, parent, m, nullptr, "", caption};
}
// The mark comes after the key, so a marked item without a shortcut has to pass 0 for the key, as
// N14 does.
constexpr MenuRow Item(MenuMember m, ActionMember a, const char* name, const char* caption, int key = 0,
                       Mark mark = Mark::None, GroupMember group = nullptr) {
  return {RowKind::Item, m, nullptr, a, name, caption, key, mark, group};
}
// An action directly on the bar: a click triggers it instead of dropping a menu down.
constexpr MenuRow BarItem(ActionMember a, const char* name, const char* caption) {
  return {RowKind::BarItem, nullptr, nullptr, a, name, caption};
}
// An item of a menu that its subsystem builds with its own control.
constexpr MenuRow Loose(ActionMember a, const char* name, const char* caption) {
  // With no menu, the action belongs to the form and shows nowhere until other code places it, as
  // SetUpAttributes does when it adds N91 to PopupMenu12.
  return {RowKind::LooseItem, nullptr, nullptr, a, name, caption};
}
// The separator is not kept in a member, so later code has no direct handle to hide or move it.
constexpr MenuRow Separator(MenuMember m) { return {RowKind::Separator, m}; }

using F = TFormMain;
// The member of an item and its designer name.
#define KV_ITEM(name) &F::name, #name

// clang-format off
const MenuRow kMenuTable[] = {
    Bar(&F::FileMenu, "&Файл"),
    Item(&F::FileMenu, KV_ITEM(New1), "Создать/Изменить размер...", K(Qt::CTRL | Qt::Key_N)),
    Item(&F::FileMenu, KV_ITEM(Open1), "Открыть...", K(Qt::CTRL | Qt::Key_O)),
    Item(&F::FileMenu, KV_ITEM(N68), "Импорт..."),
    Separator(&F::FileMenu),
    Item(&F::FileMenu, KV_ITEM(N43), "Каталог картинок...", K(QKeyCombination(Qt::Key_F2))),
    Item(&F::FileMenu, KV_ITEM(Next), "Следующий", K(QKeyCombination(Qt::Key_Insert))),
    Separator(&F::FileMenu),
    Item(&F::FileMenu, KV_ITEM(Save1), "Сохранить", K(Qt::CTRL | Qt::Key_S)),
    Item(&F::FileMenu, KV_ITEM(Saveas1), "Сохранить как..."),
    Item(&F::FileMenu, KV_ITEM(N69), "Экспорт..."),
    Separator(&F::FileMenu),
    Item(&F::FileMenu, KV_ITEM(Print1), "Печать...", K(Qt::CTRL | Qt::Key_P)),
    Item(&F::FileMenu, KV_ITEM(N20), "На рабочий стол", K(Qt::CTRL | Qt::Key_D)),
    Separator(&F::FileMenu),
    Item(&F::FileMenu, KV_ITEM(Exit1), "Выход"),

    Bar(&F::EditMenu, "&Правка"),
    Item(&F::EditMenu, KV_ITEM(Undo1), "Отмена", K(Qt::CTRL | Qt::Key_Z)),
    Item(&F::EditMenu, KV_ITEM(Redo), "Повтор", K(Qt::CTRL | Qt::ALT | Qt::Key_Z)),
    Separator(&F::EditMenu),
    Item(&F::EditMenu, KV_ITEM(Undo2), "Панель \"История\"", K(Qt::CTRL | Qt::Key_U), Mark::Checked),
    Separator(&F::EditMenu),
    Item(&F::EditMenu, KV_ITEM(Cut1), "Вырезать", K(Qt::CTRL | Qt::Key_Delete)),
    Item(&F::EditMenu, KV_ITEM(Copy1), "Копировать", K(Qt::CTRL | Qt::Key_C)),
    Item(&F::EditMenu, KV_ITEM(Paste1), "Вставить", K(Qt::CTRL | Qt::Key_V)),
    Item(&F::EditMenu, KV_ITEM(N34), "Вставить из файла...", K(Qt::CTRL | Qt::Key_F)),
    Item(&F::EditMenu, KV_ITEM(Del), "Удалить", K(Qt::SHIFT | Qt::Key_Delete)),
    Separator(&F::EditMenu),
    Item(&F::EditMenu, KV_ITEM(N19), "Выделить всё", K(Qt::CTRL | Qt::Key_A)),
    Item(&F::EditMenu, KV_ITEM(N84), "Показать выделение"),

    Bar(&F::TransformMenu, "&Трансформация"),
    Item(&F::TransformMenu, KV_ITEM(MenuItem1), "Отразить по горизонтали", K(Qt::CTRL | Qt::Key_X)),
    Item(&F::TransformMenu, KV_ITEM(MenuItem2), "Отразить по вертикали", K(Qt::CTRL | Qt::Key_Y)),
    Separator(&F::TransformMenu),
    Item(&F::TransformMenu, KV_ITEM(MenuItem3), "Повернуть по часовой стрелке на 90 градусов", K(Qt::CTRL | Qt::Key_R)),
    Item(&F::TransformMenu, KV_ITEM(N901), "Повернуть против часовой стрелки на 90 градусов", K(Qt::CTRL | Qt::Key_L)),
    Separator(&F::TransformMenu),
    Item(&F::TransformMenu, KV_ITEM(N24), "Повернуть..."),
    Item(&F::TransformMenu, KV_ITEM(N10), "Наклонить..."),

    Bar(&F::ColourMenu, "Работа с &цветом"),
    Item(&F::ColourMenu, KV_ITEM(N51), "Яркость и баланс..."),
    Item(&F::ColourMenu, KV_ITEM(N50), "Цветность..."),
    Item(&F::ColourMenu, KV_ITEM(N55), "Контраст..."),
    Item(&F::ColourMenu, KV_ITEM(N64), "Колоризация..."),
    Separator(&F::ColourMenu),
    Item(&F::ColourMenu, KV_ITEM(N41), "Инвертировать"),
    Sub(&F::ColourMenu, &F::FormatMenu, "Формат рисунка"),
    Item(&F::FormatMenu, KV_ITEM(N4bit1), "4 bit (16 цветов)", 0, Mark::Radio, &F::formatMarks),
    Item(&F::FormatMenu, KV_ITEM(N8bit1), "8 bit (256 цветов)", 0, Mark::Radio, &F::formatMarks),
    Item(&F::FormatMenu, KV_ITEM(N24bit1), "24 bit", 0, Mark::RadioChecked, &F::formatMarks),
    Item(&F::ColourMenu, KV_ITEM(N111), "Замена цвета"),
    Item(&F::ColourMenu, KV_ITEM(N67), "Сглаживание"),

    Bar(&F::OptionsMenu, "&Опции"),
    Item(&F::OptionsMenu, KV_ITEM(N14), "Возможность клонирования", 0, Mark::Checked),
    Separator(&F::OptionsMenu),
    Item(&F::OptionsMenu, KV_ITEM(N12), "Вставка двойным щелчком", 0, Mark::RadioChecked, &F::insertModes),
    Item(&F::OptionsMenu, KV_ITEM(N13), "Вставка по отпусканию клавиши", 0, Mark::Radio, &F::insertModes),
    Separator(&F::OptionsMenu),
    Item(&F::OptionsMenu, KV_ITEM(N16), "Привязка объектов к сетке", 0, Mark::Check),

    BarItem(KV_ITEM(N11), "Просмотр"),

    Bar(&F::HelpMenu, "&Справка"),
    Item(&F::HelpMenu, KV_ITEM(N7), "О программе"),

    // The save button's drop-down.
    Popup(&F::SaveMenu),
    Item(&F::SaveMenu, KV_ITEM(BMP1), "Сохранить в BMP"),
    Item(&F::SaveMenu, KV_ITEM(JPEG2), "Сжать в JPEG..."),
    Item(&F::SaveMenu, KV_ITEM(JPEG1), "Сжать в JPEG (макс. качество)"),
    Item(&F::SaveMenu, KV_ITEM(SGif), "Сжать в GIF..."),
    Item(&F::SaveMenu, KV_ITEM(GIF1), "Сжать в GIF"),

    // The paste button's drop-down.
    Popup(&F::PopupMenu16),
    Item(&F::PopupMenu16, KV_ITEM(N5), "Вставить из файла"),
    Item(&F::PopupMenu16, KV_ITEM(N93), "Вставить иконку"),
    Separator(&F::PopupMenu16),
    Item(&F::PopupMenu16, KV_ITEM(N95), "Заместить рисунок"),

    // The selection's menu.
    Popup(&F::PopupMenu1),
    Item(&F::PopupMenu1, KV_ITEM(N70), "Вставить выделение в рисунок"),
    Item(&F::PopupMenu1, KV_ITEM(N2), "Обрезать до выделенного"),
    Separator(&F::PopupMenu1),
    Item(&F::PopupMenu1, KV_ITEM(PCut), "Вырезать", K(Qt::CTRL | Qt::Key_Delete)),
    Item(&F::PopupMenu1, KV_ITEM(PCopy), "Копировать", K(Qt::CTRL | Qt::Key_C)),
    Item(&F::PopupMenu1, KV_ITEM(PDel), "Удалить", K(QKeyCombination(Qt::Key_Delete))),
    Separator(&F::PopupMenu1),
    Item(&F::PopupMenu1, KV_ITEM(PSaveS), "Сохранить выделение"),
    Sub(&F::PopupMenu1, &F::SelectionTurnMenu, "Отразить/Повернуть"),
    Item(&F::SelectionTurnMenu, KV_ITEM(PHor), "По горизонтали"),
    Item(&F::SelectionTurnMenu, KV_ITEM(PVer), "По вертикали"),
    Item(&F::SelectionTurnMenu, KV_ITEM(PRot), "Повернуть по часовой стрелке на 90 градусов"),
    Item(&F::SelectionTurnMenu, KV_ITEM(N902), "Повернуть против часовой стрелки на 90 градусов"),

    // The transformation context menu.
    Popup(&F::PopupMenu2),
    Item(&F::PopupMenu2, KV_ITEM(MenuItem7), "Отразить по горизонтали", K(Qt::CTRL | Qt::Key_X)),
    Item(&F::PopupMenu2, KV_ITEM(MenuItem8), "Отразить по вертикали", K(Qt::CTRL | Qt::Key_Y)),
    Item(&F::PopupMenu2, KV_ITEM(MenuItem9), "Повернуть на 90 градусов"),

    // The picture's context menu.
    Popup(&F::PopupMenu6),
    Item(&F::PopupMenu6, KV_ITEM(N74), "Цвет заливки"),
    Item(&F::PopupMenu6, KV_ITEM(N75), "Цвет линии"),
    Item(&F::PopupMenu6, KV_ITEM(N76), "Оба цвета"),
    Separator(&F::PopupMenu6),
    Item(&F::PopupMenu6, KV_ITEM(N78), "Заливка"),

    // The figure presets: the tool palette's context menu.
    Popup(&F::PopupMenu5),
    Item(&F::PopupMenu5, KV_ITEM(N21), "Дуга окружности"),
    Item(&F::PopupMenu5, KV_ITEM(N22), "Звезда"),
    Item(&F::PopupMenu5, KV_ITEM(N25), "Клетка"),
    Item(&F::PopupMenu5, KV_ITEM(N23), "Круг"),
    Item(&F::PopupMenu5, KV_ITEM(N26), "Многоугольник правильный"),
    Item(&F::PopupMenu5, KV_ITEM(N27), "Прямоугольник"),
    Item(&F::PopupMenu5, KV_ITEM(N28), "Ромб"),
    Item(&F::PopupMenu5, KV_ITEM(N29), "Сегмент круговой"),
    Item(&F::PopupMenu5, KV_ITEM(N30), "Сектор круговой"),
    Item(&F::PopupMenu5, KV_ITEM(N33), "Треугольник равносторонний"),
    Item(&F::PopupMenu5, KV_ITEM(N32), "Эллипс"),

    // The joins and caps of thick lines: the drop-down of ToolButton13.
    Popup(&F::PopupMenu15),
    Item(&F::PopupMenu15, KV_ITEM(N87), "Скруглять углы", 0, Mark::Radio, &F::joinMarks),
    Item(&F::PopupMenu15, KV_ITEM(N88), "Скашивать углы", 0, Mark::Radio, &F::joinMarks),
    Item(&F::PopupMenu15, KV_ITEM(N89), "Острые углы", 0, Mark::RadioChecked, &F::joinMarks),
    Separator(&F::PopupMenu15),
    Item(&F::PopupMenu15, KV_ITEM(N36), "Скруглять концы линий", 0, Mark::Checked),

    // The first item of the fill type menu, which its subsystem builds.
    Loose(KV_ITEM(N91), "Вычитание"),
};
// clang-format on
#undef KV_ITEM

}  // namespace

// Applies the rows from top to bottom. It has to run before SetUpAttributes, which uses
// PopupMenu15, PopupMenu6, N91 and other members filled here. It is meant for one run per form: a
// second would add every bar menu again and overwrite the stored pointers, leaving earlier
// connections on the old actions.
void TFormMain::CreateMenus() {
  for (const MenuRow& row : kMenuTable) {
    // The table holds narrow strings with Cyrillic text, so they are decoded as UTF-8 explicitly;
    // the designer names below are plain ASCII and Latin-1 is enough for them.
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
      // Rows reach the bar in table order, which is why the N11 row stands between the options
      // menu and the help menu.
      case RowKind::BarMenu: this->*row.menu = menuBar()->addMenu(caption); break;
      // The form is the parent and deletes the menu, since no bar or other menu owns it.
      case RowKind::PopupMenu: this->*row.menu = new QMenu(this); break;
      // Here menu is only read, as the parent, and the new menu goes into submenu; the other
      // menu-making kinds write to menu itself.
      case RowKind::SubMenu: this->*row.submenu = (this->*row.menu)->addMenu(caption); break;
      case RowKind::Separator: (this->*row.menu)->addSeparator(); break;
      case RowKind::Item:
      case RowKind::BarItem:
      case RowKind::LooseItem: {
        // The three kinds differ only in where the action appears and who owns it: the menu, the
        // bar or the form. Everything after this is common to them.
        QAction* a = row.kind == RowKind::Item      ? (this->*row.menu)->addAction(caption)
                     : row.kind == RowKind::BarItem ? menuBar()->addAction(caption)
                                                    : new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(row.name));
        // A key of 0 skips the call and leaves the action without a shortcut.
        if (row.key) a->setShortcut(QKeySequence(row.key));
        a->setCheckable(row.mark != Mark::None);
        // The starting tick is set before the action joins its group, so the group takes a ticked
        // item as its current one when it is added. In formatMarks that is N24bit1.
        a->setChecked(row.mark == Mark::Checked || row.mark == Mark::RadioChecked);
        if (row.group) {
          // The first row that names a group creates it and later rows join it, which relies on
          // the member being null beforehand. A QActionGroup is exclusive by default, so ticking
          // N4bit1 unticks N24bit1.
          if (!(this->*row.group)) this->*row.group = new QActionGroup(this);
          (this->*row.group)->addAction(a);
        }
        // A disabled action ignores its shortcut as well as the mouse, so a key from the table has
        // no effect before the action is enabled.
        a->setEnabled(false);
        // From here on the subsystems reach the action through its member, for example when they
        // pass N87 to EnableCommand.
        this->*row.action = a;
        break;
      }
    }
  }
}

// The command is copied into the connection and lives as long as it does; the form is the context
// object, so the connection ends with the form. Each call adds one more connection, so connecting
// the same action twice runs both commands on one click. The enabled state is left alone.
void TFormMain::ConnectCommand(QAction* action, std::function<void()> command) {
  connect(action, &QAction::triggered, this, Safe([this, command] {
    // Read at the moment of the click, not when connecting: while drawingActive is set, the
    // command is refused with a beep and does not run later.
    if (drawingActive) return Beep();
    command();
  }));
}

// The same guard for buttons, which report clicked instead of triggered. Qt does not emit clicked
// when code calls setChecked, so changing a button's state from the program does not run its
// command.
void TFormMain::ConnectCommand(QAbstractButton* button, std::function<void()> command) {
  connect(button, &QAbstractButton::clicked, this, Safe([this, command] {
    if (drawingActive) return Beep();
    command();
  }));
}

// For an item whose command is ready to use from the start; where other code decides when it
// becomes available, ConnectCommand alone leaves it disabled.
void TFormMain::EnableCommand(QAction* action, std::function<void()> command) {
  // Connecting comes before enabling, so the item is not clickable while it has no command.
  ConnectCommand(action, std::move(command));
  action->setEnabled(true);
}

// The command is moved on to ConnectCommand, so it must not be used here after that call.
void TFormMain::EnableCommand(QAbstractButton* button, std::function<void()> command) {
  ConnectCommand(button, std::move(command));
  button->setEnabled(true);
}
