// The main menu loop and its commands: Retrieve, Dir, View, Pic, Exit.
#pragma once

extern int MainMenuChoice;  // item highlighted when the menu bar opens

// Runs the menu until the user has confirmed the exit.
void RunMainMenu();

void ShowMainScreen();
void AskWorksheetName();
void ChangeDirectory();
void ViewMarkedGraphs();
void CreateMarkedGraphs();
void ConfirmExit();

void ResetMainMenu();
