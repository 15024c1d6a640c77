// ContactBook: where the contacts of the sample live. A library unit: the
// project registers it once, and every script of the project can use it.
//
// The contacts are kept as "name=phone" lines in a text file in the
// project's own folder (Morvane.AppFilesPath), made with three contacts the
// first time the project runs.

function ContactFile: string;
begin
  Result := Morvane.AppFilesPath + 'contacts.txt';
end;

procedure LoadContacts(Contacts: TStringList);
begin
  Contacts.Clear;
  if mvFileExists(ContactFile, '') then
    Contacts.Text := mvLoadFromFile(ContactFile)
  else
  begin
    Contacts.Add('Ada Lovelace=+44 20 7946 0018');
    Contacts.Add('Alan Turing=+44 161 496 0120');
    Contacts.Add('Grace Hopper=+1 202 555 0143');
    mvSaveToFile(ContactFile, Contacts.Text);
  end;
end;

procedure AddContact(Name, Phone: string);
var
  Contacts: TStringList;
begin
  Contacts := TStringList.Create;
  try
    LoadContacts(Contacts);
    Contacts.Add(Trim(Name) + '=' + Trim(Phone));
    mvSaveToFile(ContactFile, Contacts.Text);
  finally
    Contacts.Free;
  end;
end;

begin
end.
