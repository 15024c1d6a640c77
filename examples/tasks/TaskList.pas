// TaskList: where the tasks of the sample live. A library unit: the project
// registers it once, and every script of the project can use it, whatever
// its language. Library units are kept in the base language.
//
// The tasks are kept as "task=due date" lines in a text file in the
// project's own folder (Morvane.AppFilesPath), made with two tasks the
// first time the project runs.

function TaskFile: string;
begin
  Result := Morvane.AppFilesPath + 'tasks.txt';
end;

procedure LoadTasks(Tasks: TStringList);
begin
  Tasks.Clear;
  if mvFileExists(TaskFile, '') then
    Tasks.Text := mvLoadFromFile(TaskFile)
  else
  begin
    Tasks.Add('Water the plants=Monday');
    Tasks.Add('Send the invoices=Friday');
    mvSaveToFile(TaskFile, Tasks.Text);
  end;
end;

procedure AddTask(Task, Due: string);
var
  Tasks: TStringList;
begin
  Tasks := TStringList.Create;
  try
    LoadTasks(Tasks);
    Tasks.Add(Trim(Task) + '=' + Trim(Due));
    mvSaveToFile(TaskFile, Tasks.Text);
  finally
    Tasks.Free;
  end;
end;

begin
end.
