#pragma once
// Screenshots for the documentation: when KORVEL_SCREENSHOT names a PNG file, the program opens
// an image, selects a file, saves a picture of its main window there and quits.
//   KORVEL_SCREENSHOT=out.png          where to save the main window
//   KORVEL_SCREENSHOT_IMAGE=DEMO.ATR   the PC list row to open (optional)
//   KORVEL_SCREENSHOT_ROW=3            the Atari list row to select (optional)
//   KORVEL_SCREENSHOT_ABOUT=about.png  also save the about box (optional)
//   KORVEL_SCREENSHOT_SECTOR=file.png  also save the sector editor on the selected file (optional)
//   KORVEL_SCREENSHOT_SECTOR_DISK=disk.png  also save the sector editor on the whole disk at
//                                      sector 1 (optional)
//   KORVEL_SCREENSHOT_PICTURE=pic.png  also save the picture window on the selected file, in the
//                                      guessed format (optional)
//   KORVEL_SCREENSHOT_FONT=font.png    also save the selected file as a multicolour font (optional)
//   KORVEL_SCREENSHOT_COLOURS=col.png  also save the colour dialog (optional)
//   KORVEL_SCREENSHOT_TEXT=text.png    also save the text window in view KORVEL_SCREENSHOT_TEXT_TYP
//                                      (0..5, default 0) on the selected file, a start-address
//                                      question answered with KORVEL_SCREENSHOT_TEXT_INPUT
//                                      (default "0") (optional)
//   KORVEL_SCREENSHOT_MAP=map.png      also save the sector map of the open image (optional)
namespace korvel::app {

class THauptForm;

// True when a screenshot was requested; it then runs from the event loop and ends the program.
bool scheduleScreenshot(THauptForm& window);

}  // namespace korvel::app
