#pragma once
// The shared dialogs that every subsystem opens by name through the message
// service: frmLoad (file dialog), frmName and frmRenam (name dialogs), frmOkNo
// (question box), frmLook (grid search), frmAbout and frmQiRAbout (about
// boxes), frmBrow (text browser), frmConf (settings), frmColor (colour
// chooser), frmImag (image library), frmPict (symbol chooser) and
// dlgBrowseFolder (folder browser). The program's start-up calls the
// registration once.

namespace voran {

void registerSharedDialogs();

}  // namespace voran
