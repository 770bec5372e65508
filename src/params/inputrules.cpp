/*
 * Defines five TfrmMain exit and key handlers with empty bodies that do nothing.
 */
#include "mainwindow/Unit1.h"

void TfrmMain::edSubThrottleDiapExit(QObject*) {}

void TfrmMain::edSSKeyPress(QObject*, QChar&) {}

void TfrmMain::edSSExit(QObject*) {}

void TfrmMain::KeyPress(QObject*, QChar&) {}

void TfrmMain::KeyUp(QObject*, int&, Qt::KeyboardModifiers) {}
