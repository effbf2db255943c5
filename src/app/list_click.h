#pragma once
// A mouse click on a row of one of the main window's lists, as the user gives it: the list scrolls
// the row into view and gets a press and a release at its centre. Used by the screenshot run and
// by the window tests, so both drive the lists through the same events as a real click.
namespace korvel::app {

class ListBox;

// Clicks row `row` of `list`; false (and nothing sent) when the list has no such row.
bool clickListRow(ListBox* list, int row);

}  // namespace korvel::app
