#pragma once
// The main window's project window: made on first use as a tool window of the main window
// and kept for the rest of the run. It opens rooms through the main window's file commands,
// names a new project after the room's project properties, and takes part in closing the
// program (a changed project is offered for saving first).
class TMainForm;
class TkvProjectForm;

TkvProjectForm &ProjectWindow(TMainForm &main);
// "&Add to project...": commits the edit in progress and adds the current room.
void AddRoomToProjectWindow(TMainForm &main);
// "Project &Details" and the room details' project-name link: the properties dialog on the
// room's project properties; on Accept they change as one undoable edit (the room is then
// modified and not solved).
void EditProjectProperties(TMainForm &main);
// "&Edit Project": shows the project window.
void ShowProjectWindow(TMainForm &main);
