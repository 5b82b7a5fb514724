<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_BE" sourcelanguage="en">
    <context>
        <name>TS</name>
        <message>
            <source># devices</source>
            <translation>Nb d'appareils</translation>
        </message>
        <message>
            <source>%1 ago</source>
            <translation>il y a %1</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1 : %2</translation>
        </message>
        <message>
            <source>%1: here "%2", in the cloud "%3"</source>
            <translation>%1 : ici « %2 », dans le cloud « %3 »</translation>
        </message>
        <message>
            <source>,</source>
            <translation>,</translation>
        </message>
        <message>
            <source>.</source>
            <translation>.</translation>
        </message>
        <message>
            <source>A request holds a control character in its method or a header: not sent.</source>
            <translation>Une requête contient un caractère de contrôle dans sa méthode ou un en-tête : elle n'est pas envoyée.</translation>
        </message>
        <message>
            <source>A sign-in is already running.</source>
            <translation>Une connexion est déjà en cours.</translation>
        </message>
        <message>
            <source>Access to databases</source>
            <translation>Accès aux bases de données</translation>
        </message>
        <message>
            <source>Access to other companies' databases</source>
            <translation>Accès aux bases de données d'autres sociétés</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Ajouter</translation>
        </message>
        <message>
            <source>Add Company, User and Database</source>
            <translation>Ajouter une société, un utilisateur et une base de données</translation>
        </message>
        <message>
            <source>Add checks when posting new docs (slower)</source>
            <translation>Ajouter des contrôles à l'envoi de nouveaux documents (plus lent)</translation>
        </message>
        <message>
            <source>Add company, user and database</source>
            <translation>Ajouter une société, un utilisateur et une base de données</translation>
        </message>
        <message>
            <source>Address</source>
            <translation>Adresse</translation>
        </message>
        <message>
            <source>Agree and continue</source>
            <translation>Accepter et continuer</translation>
        </message>
        <message>
            <source>All</source>
            <translation>Tout</translation>
        </message>
        <message>
            <source>An unexpected error occurred.</source>
            <translation>Une erreur inattendue s'est produite.</translation>
        </message>
        <message>
            <source>An unexpected error occurred: </source>
            <translation>Une erreur inattendue s'est produite : </translation>
        </message>
        <message>
            <source>An unknown error occurred</source>
            <translation>Une erreur inconnue s'est produite</translation>
        </message>
        <message>
            <source>Application administrator</source>
            <translation>Administrateur de l'application</translation>
        </message>
        <message>
            <source>Application user</source>
            <translation>Utilisateur de l'application</translation>
        </message>
        <message>
            <source>At a specified frequency, the data updated in the cloud can be imported locally.</source>
            <translation>À la fréquence choisie, les données modifiées dans le cloud peuvent être importées localement.</translation>
        </message>
        <message>
            <source>Automatic export to the cloud</source>
            <translation>Exportation automatique vers le cloud</translation>
        </message>
        <message>
            <source>Automatic import from the cloud</source>
            <translation>Importation automatique depuis le cloud</translation>
        </message>
        <message>
            <source>Back</source>
            <translation>Retour</translation>
        </message>
        <message>
            <source>Bad request: </source>
            <translation>Requête incorrecte : </translation>
        </message>
        <message>
            <source>Batch &amp; serial numbers</source>
            <translation>Lots et numéros de série</translation>
        </message>
        <message>
            <source>Billing</source>
            <translation>Facturation</translation>
        </message>
        <message>
            <source>Billing item</source>
            <translation>Article de facturation</translation>
        </message>
        <message>
            <source>Business directory</source>
            <translation>Annuaire des entreprises</translation>
        </message>
        <message>
            <source>CANCEL</source>
            <translation>ANNULER</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Cannot</source>
            <translation>Impossible de</translation>
        </message>
        <message>
            <source>Cannot clear database: %1</source>
            <translation>Impossible de vider la base de données : %1</translation>
        </message>
        <message>
            <source>Cannot connect to server.
Check your internet connection.</source>
            <translation>Impossible de se connecter au serveur.
Vérifiez votre connexion Internet.</translation>
        </message>
        <message>
            <source>Cannot count companies in local database: %1</source>
            <translation>Impossible de compter les sociétés de la base locale : %1</translation>
        </message>
        <message>
            <source>Cannot get the list of user: %1</source>
            <translation>Impossible d'obtenir la liste des utilisateurs : %1</translation>
        </message>
        <message>
            <source>Cannot import data: %1</source>
            <translation>Impossible d'importer les données : %1</translation>
        </message>
        <message>
            <source>Cannot open database: %1</source>
            <translation>Impossible d'ouvrir la base de données : %1</translation>
        </message>
        <message>
            <source>Changed here and in the cloud since you began: choose which value stays.</source>
            <translation>Modifié ici et dans le cloud depuis le début de votre modification : choisissez la valeur à garder.</translation>
        </message>
        <message>
            <source>Choose</source>
            <translation>Choisir</translation>
        </message>
        <message>
            <source>Choose %1</source>
            <translation>%1 : choisir</translation>
        </message>
        <message>
            <source>Clear the search</source>
            <translation>Effacer la recherche</translation>
        </message>
        <message>
            <source>Close the menu</source>
            <translation>Fermer le menu</translation>
        </message>
        <message>
            <source>Cloud storage and email</source>
            <translation>Stockage cloud et e-mail</translation>
        </message>
        <message>
            <source>Cloud storage credentials (json)</source>
            <translation>Identifiants du stockage cloud (json)</translation>
        </message>
        <message>
            <source>Cloud storage provider</source>
            <translation>Fournisseur de stockage cloud</translation>
        </message>
        <message>
            <source>Code</source>
            <translation>Code</translation>
        </message>
        <message>
            <source>Code is required</source>
            <translation>Le code est obligatoire</translation>
        </message>
        <message>
            <source>Code should not be modified (it is used as the Azure directory name)</source>
            <translation>Le code ne doit pas être modifié (il sert de nom au répertoire Azure)</translation>
        </message>
        <message>
            <source>Comment</source>
            <translation>Commentaire</translation>
        </message>
        <message>
            <source>Companies</source>
            <translation>Sociétés</translation>
        </message>
        <message>
            <source>Company</source>
            <translation>Société</translation>
        </message>
        <message>
            <source>Compound items</source>
            <translation>Articles composés</translation>
        </message>
        <message>
            <source>Conflict</source>
            <translation>Conflit</translation>
        </message>
        <message>
            <source>Conflict: %1</source>
            <translation>Conflit : %1</translation>
        </message>
        <message>
            <source>Conflicts</source>
            <translation>Conflits</translation>
        </message>
        <message>
            <source>Connection string is optional if the server is defined.</source>
            <translation>La chaîne de connexion est facultative si le serveur est défini.</translation>
        </message>
        <message>
            <source>Connection string to the cloud database</source>
            <translation>Chaîne de connexion à la base de données cloud</translation>
        </message>
        <message>
            <source>Connection string to the cloud server</source>
            <translation>Chaîne de connexion au serveur cloud</translation>
        </message>
        <message>
            <source>Contact person</source>
            <translation>Personne de contact</translation>
        </message>
        <message>
            <source>Database</source>
            <translation>Base de données</translation>
        </message>
        <message>
            <source>Database name in the cloud</source>
            <translation>Nom de la base de données dans le cloud</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>Date and time format</source>
            <translation>Format de date et heure</translation>
        </message>
        <message>
            <source>Date format</source>
            <translation>Format de date</translation>
        </message>
        <message>
            <source>Decimal separator</source>
            <translation>Séparateur décimal</translation>
        </message>
        <message>
            <source>Define the time interval at which the app will check modified data in the cloud.</source>
            <translation>Définit l'intervalle auquel l'application vérifie les données modifiées dans le cloud.</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Demo</source>
            <translation>Démo</translation>
        </message>
        <message>
            <source>Discount</source>
            <translation>Remise</translation>
        </message>
        <message>
            <source>Discount %</source>
            <translation>Remise %</translation>
        </message>
        <message>
            <source>Documents were added/modified/deleted or imported from the cloud</source>
            <translation>Des documents ont été ajoutés, modifiés, supprimés ou importés du cloud</translation>
        </message>
        <message>
            <source>Dravel SQL DB (with Dravel)</source>
            <translation>Base SQL Dravel (avec Dravel)</translation>
        </message>
        <message>
            <source>Dravel serial number</source>
            <translation>Numéro de série Dravel</translation>
        </message>
        <message>
            <source>Duration</source>
            <translation>Durée</translation>
        </message>
        <message>
            <source>ERROR You cannot add logs</source>
            <translation>ERREUR Vous ne pouvez pas ajouter d'entrées au journal</translation>
        </message>
        <message>
            <source>Edits in conflict, waiting for a choice:</source>
            <translation>Modifications en conflit, en attente d'un choix :</translation>
        </message>
        <message>
            <source>Edits in conflict, waiting for a choice: %1</source>
            <translation>Modifications en conflit, en attente d'un choix : %1</translation>
        </message>
        <message>
            <source>Edits waiting for export:</source>
            <translation>Modifications en attente d'exportation :</translation>
        </message>
        <message>
            <source>Edits waiting for export: %1</source>
            <translation>Modifications en attente d'exportation : %1</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Email credentials (json)</source>
            <translation>Identifiants e-mail (json)</translation>
        </message>
        <message>
            <source>Email is required</source>
            <translation>L'e-mail est obligatoire</translation>
        </message>
        <message>
            <source>Email provider</source>
            <translation>Fournisseur d'e-mail</translation>
        </message>
        <message>
            <source>Email the credentials</source>
            <translation>Envoyer les identifiants par e-mail</translation>
        </message>
        <message>
            <source>End billing</source>
            <translation>Fin de facturation</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Erreur</translation>
        </message>
        <message>
            <source>Error when linking the user to the database</source>
            <translation>Erreur lors de la liaison de l'utilisateur à la base de données</translation>
        </message>
        <message>
            <source>Error when linking the user to the database: %1</source>
            <translation>Erreur lors de la liaison de l'utilisateur à la base de données : %1</translation>
        </message>
        <message>
            <source>Error when saving the company</source>
            <translation>Erreur lors de l'enregistrement de la société</translation>
        </message>
        <message>
            <source>Error when saving the company: %1</source>
            <translation>Erreur lors de l'enregistrement de la société : %1</translation>
        </message>
        <message>
            <source>Error when saving the database</source>
            <translation>Erreur lors de l'enregistrement de la base de données</translation>
        </message>
        <message>
            <source>Error when saving the database: %1</source>
            <translation>Erreur lors de l'enregistrement de la base de données : %1</translation>
        </message>
        <message>
            <source>Error when saving the user</source>
            <translation>Erreur lors de l'enregistrement de l'utilisateur</translation>
        </message>
        <message>
            <source>Error when saving the user: %1</source>
            <translation>Erreur lors de l'enregistrement de l'utilisateur : %1</translation>
        </message>
        <message>
            <source>Every 15 minutes</source>
            <translation>Toutes les 15 minutes</translation>
        </message>
        <message>
            <source>Every 2 minutes (recommended)</source>
            <translation>Toutes les 2 minutes (recommandé)</translation>
        </message>
        <message>
            <source>Every 30 minutes</source>
            <translation>Toutes les 30 minutes</translation>
        </message>
        <message>
            <source>Every 30 seconds</source>
            <translation>Toutes les 30 secondes</translation>
        </message>
        <message>
            <source>Every 5 minutes</source>
            <translation>Toutes les 5 minutes</translation>
        </message>
        <message>
            <source>Every hour</source>
            <translation>Toutes les heures</translation>
        </message>
        <message>
            <source>Every minute</source>
            <translation>Toutes les minutes</translation>
        </message>
        <message>
            <source>Example for %1:</source>
            <translation>Exemple pour %1 :</translation>
        </message>
        <message>
            <source>Exception</source>
            <translation>Exception</translation>
        </message>
        <message>
            <source>Export now</source>
            <translation>Exporter maintenant</translation>
        </message>
        <message>
            <source>First name</source>
            <translation>Prénom</translation>
        </message>
        <message>
            <source>Fix issues</source>
            <translation>Corriger les problèmes</translation>
        </message>
        <message>
            <source>Free</source>
            <translation>Gratuit</translation>
        </message>
        <message>
            <source>Frequency</source>
            <translation>Fréquence</translation>
        </message>
        <message>
            <source>Frequency (every %1)</source>
            <translation>Fréquence (tous les %1)</translation>
        </message>
        <message>
            <source>Frequency (every month)</source>
            <translation>Fréquence (tous les mois)</translation>
        </message>
        <message>
            <source>Frequency (every quarter)</source>
            <translation>Fréquence (chaque trimestre)</translation>
        </message>
        <message>
            <source>Frequency (every three years)</source>
            <translation>Fréquence (tous les trois ans)</translation>
        </message>
        <message>
            <source>Frequency (every year)</source>
            <translation>Fréquence (chaque année)</translation>
        </message>
        <message>
            <source>Frequency (every)</source>
            <translation>Fréquence (tous les)</translation>
        </message>
        <message>
            <source>Frequency of the automatic synchronization</source>
            <translation>Fréquence de la synchronisation automatique</translation>
        </message>
        <message>
            <source>HH:mm</source>
            <translation>HH:mm</translation>
        </message>
        <message>
            <source>Hide full text search in POS</source>
            <translation>Masquer la recherche plein texte dans la caisse</translation>
        </message>
        <message>
            <source>I have read the above and I agree to use this application for managing Orvane licenses</source>
            <translation>J'ai lu ce qui précède et j'accepte d'utiliser cette application pour gérer les licences Orvane</translation>
        </message>
        <message>
            <source>IBANs</source>
            <translation>IBAN</translation>
        </message>
        <message>
            <source>Identifier of the device</source>
            <translation>Identifiant de l'appareil</translation>
        </message>
        <message>
            <source>Import now</source>
            <translation>Importer maintenant</translation>
        </message>
        <message>
            <source>Information</source>
            <translation>Information</translation>
        </message>
        <message>
            <source>Intrastat declarations</source>
            <translation>Déclarations Intrastat</translation>
        </message>
        <message>
            <source>Invalid user name or password</source>
            <translation>Nom d'utilisateur ou mot de passe incorrect</translation>
        </message>
        <message>
            <source>Inventory</source>
            <translation>Stock</translation>
        </message>
        <message>
            <source>Invoicing</source>
            <translation>Facturation</translation>
        </message>
        <message>
            <source>Is set to true when documents were added/modified/deleted or imported from the cloud (used by the dashboard).</source>
            <translation>Vaut vrai lorsque des documents ont été ajoutés, modifiés, supprimés ou importés du cloud (utilisé par le tableau de bord).</translation>
        </message>
        <message>
            <source>Item</source>
            <translation>Article</translation>
        </message>
        <message>
            <source>Keep mine</source>
            <translation>Garder la mienne</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Langue</translation>
        </message>
        <message>
            <source>Language is required</source>
            <translation>La langue est obligatoire</translation>
        </message>
        <message>
            <source>Last name</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Leave this form without saving the changes?</source>
            <translation>Quitter ce formulaire sans enregistrer les modifications ?</translation>
        </message>
        <message>
            <source>Let empty to allow all modules</source>
            <translation>Laisser vide pour autoriser tous les modules</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Niveau</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Light</translation>
        </message>
        <message>
            <source>Link with an E-Commerce</source>
            <translation>Lien avec un e-commerce</translation>
        </message>
        <message>
            <source>Local only (no cloud DB)</source>
            <translation>Locale uniquement (pas de base cloud)</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Journal</translation>
        </message>
        <message>
            <source>Log files</source>
            <translation>Journal</translation>
        </message>
        <message>
            <source>Log level</source>
            <translation>Niveau de journalisation</translation>
        </message>
        <message>
            <source>Login</source>
            <translation>Identifiant</translation>
        </message>
        <message>
            <source>Logs</source>
            <translation>Journal</translation>
        </message>
        <message>
            <source>Logs by database</source>
            <translation>Journal par base de données</translation>
        </message>
        <message>
            <source>Logs of %1</source>
            <translation>Journal – base de données %1</translation>
        </message>
        <message>
            <source>Menu</source>
            <translation>Menu</translation>
        </message>
        <message>
            <source>Message</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>Modules (empty = all)</source>
            <translation>Modules (vide = tous)</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Name is required</source>
            <translation>Le nom est obligatoire</translation>
        </message>
        <message>
            <source>Name of the cloud server (free text)</source>
            <translation>Nom du serveur cloud (texte libre)</translation>
        </message>
        <message>
            <source>Name of the device</source>
            <translation>Nom de l'appareil</translation>
        </message>
        <message>
            <source>Name of the local database</source>
            <translation>Nom de la base de données locale</translation>
        </message>
        <message>
            <source>Never (one time at the start of the app)</source>
            <translation>Jamais (une fois au démarrage de l'application)</translation>
        </message>
        <message>
            <source>New password generated</source>
            <translation>Nouveau mot de passe généré</translation>
        </message>
        <message>
            <source>No certificate authority could be read from the file</source>
            <translation>Aucune autorité de certification n'a pu être lue dans le fichier</translation>
        </message>
        <message>
            <source>No internet connection</source>
            <translation>Pas de connexion Internet</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Aucun</translation>
        </message>
        <message>
            <source>Note</source>
            <translation>Note</translation>
        </message>
        <message>
            <source>Nothing new in the cloud.</source>
            <translation>Rien de nouveau dans le cloud.</translation>
        </message>
        <message>
            <source>Nothing to export.</source>
            <translation>Rien à exporter.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Only required if you want to use the Login of Dravel in Orvane</source>
            <translation>Nécessaire uniquement pour utiliser l'identifiant Dravel dans Orvane</translation>
        </message>
        <message>
            <source>Orders</source>
            <translation>Commandes</translation>
        </message>
        <message>
            <source>Orvane administrator</source>
            <translation>Administrateur Orvane</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>Password (required for dravel)</source>
            <translation>Mot de passe (requis pour Dravel)</translation>
        </message>
        <message>
            <source>Password is optional if the server is defined.</source>
            <translation>Le mot de passe est facultatif si le serveur est défini.</translation>
        </message>
        <message>
            <source>Payment device</source>
            <translation>Terminal de paiement</translation>
        </message>
        <message>
            <source>Payments and reminders</source>
            <translation>Paiements et rappels</translation>
        </message>
        <message>
            <source>Peppol</source>
            <translation>Peppol</translation>
        </message>
        <message>
            <source>Peppol IBAN IDs</source>
            <translation>Identifiants Peppol IBAN</translation>
        </message>
        <message>
            <source>Peppol Name ID</source>
            <translation>Identifiant Peppol du nom</translation>
        </message>
        <message>
            <source>Peppol VAT ID</source>
            <translation>Identifiant Peppol TVA</translation>
        </message>
        <message>
            <source>Peppol only (with a Dravel DBF)</source>
            <translation>Peppol uniquement (avec une DBF Dravel)</translation>
        </message>
        <message>
            <source>Phone</source>
            <translation>Téléphone</translation>
        </message>
        <message>
            <source>Phone number</source>
            <translation>Numéro de téléphone</translation>
        </message>
        <message>
            <source>Please tick the agreement box to continue.</source>
            <translation>Veuillez cocher la case d'accord pour continuer.</translation>
        </message>
        <message>
            <source>Post objects inside a transaction</source>
            <translation>Envoyer les objets dans une transaction</translation>
        </message>
        <message>
            <source>Prefix Id of the device</source>
            <translation>Préfixe de l'identifiant de l'appareil</translation>
        </message>
        <message>
            <source>Prestashop</source>
            <translation>Prestashop</translation>
        </message>
        <message>
            <source>Production</source>
            <translation>Production</translation>
        </message>
        <message>
            <source>Project and CRM</source>
            <translation>Projets et CRM</translation>
        </message>
        <message>
            <source>Purchase voucher tracking</source>
            <translation>Suivi des bons d'achat</translation>
        </message>
        <message>
            <source>Reason to block Peppol (empty means not blocked)</source>
            <translation>Motif du blocage Peppol (vide = non bloqué)</translation>
        </message>
        <message>
            <source>Records</source>
            <translation>Enregistrements</translation>
        </message>
        <message>
            <source>Replace the database name after "Initial Catalog=" in the connection string by "{initial_catalog}"</source>
            <translation>Remplacez le nom de la base de données après « Initial Catalog= » dans la chaîne de connexion par "{initial_catalog}"</translation>
        </message>
        <message>
            <source>Replace the password in the connection string by "{your_password}"</source>
            <translation>Remplacez le mot de passe dans la chaîne de connexion par "{your_password}"</translation>
        </message>
        <message>
            <source>Reseller</source>
            <translation>Revendeur</translation>
        </message>
        <message>
            <source>Resellers</source>
            <translation>Revendeurs</translation>
        </message>
        <message>
            <source>Reset local DB</source>
            <translation>Réinitialiser la base locale</translation>
        </message>
        <message>
            <source>Role</source>
            <translation>Rôle</translation>
        </message>
        <message>
            <source>SQL Server DB (without Dravel)</source>
            <translation>Base SQL Server (sans Dravel)</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Enregistrer</translation>
        </message>
        <message>
            <source>Save first the database to add access to the users</source>
            <translation>Enregistrez d'abord la base de données pour y donner accès aux utilisateurs</translation>
        </message>
        <message>
            <source>Search databases</source>
            <translation>Rechercher des bases de données</translation>
        </message>
        <message>
            <source>Nothing matches the search</source>
            <translation>Rien ne correspond à la recherche</translation>
        </message>
        <message>
            <source>Servers</source>
            <translation>Serveurs</translation>
        </message>
        <message>
            <source>Show more</source>
            <translation>Afficher plus</translation>
        </message>
        <message>
            <source>Save to add access to the databases</source>
            <translation>Enregistrez pour donner accès aux bases de données</translation>
        </message>
        <message>
            <source>Search</source>
            <translation>Rechercher</translation>
        </message>
        <message>
            <source>Select the databases of other companies that the user can access</source>
            <translation>Choisissez les bases de données d'autres sociétés auxquelles l'utilisateur a accès</translation>
        </message>
        <message>
            <source>Select the databases that the user can access</source>
            <translation>Choisissez les bases de données auxquelles l'utilisateur a accès</translation>
        </message>
        <message>
            <source>Select the users who can access the database</source>
            <translation>Choisissez les utilisateurs qui ont accès à la base de données</translation>
        </message>
        <message>
            <source>Server</source>
            <translation>Serveur</translation>
        </message>
        <message>
            <source>Server is not responding. Try again later.</source>
            <translation>Le serveur ne répond pas. Réessayez plus tard.</translation>
        </message>
        <message>
            <source>Server is optional if you define the connection string and password here under.</source>
            <translation>Le serveur est facultatif si vous définissez ci-dessous la chaîne de connexion et le mot de passe.</translation>
        </message>
        <message>
            <source>Server not available</source>
            <translation>Serveur indisponible</translation>
        </message>
        <message>
            <source>Set to true to check if the document/row/payments already exist before posting them.
It's not necessary except in case of problems.</source>
            <translation>Activez pour vérifier si le document, la ligne ou les paiements existent déjà avant de les envoyer.
Inutile sauf en cas de problème.</translation>
        </message>
        <message>
            <source>Set to true to post objects inside a transaction. This is useful when you want to post multiple objects at once.</source>
            <translation>Activez pour envoyer les objets dans une transaction. Utile pour envoyer plusieurs objets à la fois.</translation>
        </message>
        <message>
            <source>Show the password</source>
            <translation>Afficher le mot de passe</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Se connecter</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Se déconnecter</translation>
        </message>
        <message>
            <source>Sizes &amp; colors</source>
            <translation>Tailles et couleurs</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Source</translation>
        </message>
        <message>
            <source>Start billing</source>
            <translation>Début de facturation</translation>
        </message>
        <message>
            <source>Start date</source>
            <translation>Date de début</translation>
        </message>
        <message>
            <source>Start user</source>
            <translation>Utilisateur initial</translation>
        </message>
        <message>
            <source>Start with orvane</source>
            <translation>Début de l'accès à Orvane</translation>
        </message>
        <message>
            <source>Started</source>
            <translation>Démarré</translation>
        </message>
        <message>
            <source>Statistics by database</source>
            <translation>Statistiques par base de données</translation>
        </message>
        <message>
            <source>Stop with orvane</source>
            <translation>Fin de l'accès à Orvane</translation>
        </message>
        <message>
            <source>Subscription</source>
            <translation>Abonnement</translation>
        </message>
        <message>
            <source>Synchronization</source>
            <translation>Synchronisation</translation>
        </message>
        <message>
            <source>Table</source>
            <translation>Table</translation>
        </message>
        <message>
            <source>Tables</source>
            <translation>Tables</translation>
        </message>
        <message>
            <source>Take the cloud's</source>
            <translation>Prendre celle du cloud</translation>
        </message>
        <message>
            <source>Taxes</source>
            <translation>Taxes</translation>
        </message>
        <message>
            <source>The "database name in the cloud" has to be defined if server is defined</source>
            <translation>Le « nom de la base de données dans le cloud » doit être défini si le serveur est défini</translation>
        </message>
        <message>
            <source>The address of the cloud must begin with https://</source>
            <translation>L'adresse du cloud doit commencer par https://</translation>
        </message>
        <message>
            <source>The address of the cloud must begin with https:// (http:// is only for this computer, or with the setting api_allow_insecure_http)</source>
            <translation>L'adresse du cloud doit commencer par https:// (http:// n'est permis que pour cet ordinateur, ou lorsque le réglage api_allow_insecure_http est activé)</translation>
        </message>
        <message>
            <source>The answer of the server is larger than the limit of</source>
            <translation>La réponse du serveur dépasse la limite de</translation>
        </message>
        <message>
            <source>The company</source>
            <translation>La société</translation>
        </message>
        <message>
            <source>The company is not defined</source>
            <translation>La société n'est pas définie</translation>
        </message>
        <message>
            <source>The connection string should contain "</source>
            <translation>La chaîne de connexion doit contenir "</translation>
        </message>
        <message>
            <source>The connection string should contain "%1"</source>
            <translation>La chaîne de connexion doit contenir « %1 »</translation>
        </message>
        <message>
            <source>The connection string should contain ";Password={your_password};"</source>
            <translation>La chaîne de connexion doit contenir ";Password={your_password};"</translation>
        </message>
        <message>
            <source>The date "Stop with orvane" lies before the date "Start with orvane"</source>
            <translation>La date « Fin de l'accès à Orvane » précède la date « Début de l'accès à Orvane »</translation>
        </message>
        <message>
            <source>The email is not defined</source>
            <translation>L'e-mail n'est pas défini</translation>
        </message>
        <message>
            <source>The email is required</source>
            <translation>L'e-mail est obligatoire</translation>
        </message>
        <message>
            <source>The language is not defined</source>
            <translation>La langue n'est pas définie</translation>
        </message>
        <message>
            <source>The language is required</source>
            <translation>La langue est obligatoire</translation>
        </message>
        <message>
            <source>The password is not defined</source>
            <translation>Le mot de passe n'est pas défini</translation>
        </message>
        <message>
            <source>The password is required</source>
            <translation>Le mot de passe est obligatoire</translation>
        </message>
        <message>
            <source>The proxy server asks for a user name and password.</source>
            <translation>Le serveur proxy demande un nom d'utilisateur et un mot de passe.</translation>
        </message>
        <message>
            <source>The reseller is not defined</source>
            <translation>Le revendeur n'est pas défini</translation>
        </message>
        <message>
            <source>The role is not defined</source>
            <translation>Le rôle n'est pas défini</translation>
        </message>
        <message>
            <source>The role is required</source>
            <translation>Le rôle est obligatoire</translation>
        </message>
        <message>
            <source>The run was interrupted: the program running it has ended.</source>
            <translation>L'exécution a été interrompue : le programme qui l'exécutait s'est arrêté.</translation>
        </message>
        <message>
            <source>The server answered the sign-in with an invalid session token.</source>
            <translation>Le serveur a répondu à la connexion avec un jeton de session non valide.</translation>
        </message>
        <message>
            <source>The server answered the sign-in without a session token.</source>
            <translation>Le serveur a répondu à la connexion sans jeton de session.</translation>
        </message>
        <message>
            <source>The server of the database does not exist any more: choose another server or none</source>
            <translation>Le serveur de la base de données n'existe plus : choisissez un autre serveur ou aucun</translation>
        </message>
        <message>
            <source>The user name (login) is not defined</source>
            <translation>Le nom d'utilisateur (identifiant) n'est pas défini</translation>
        </message>
        <message>
            <source>The user name (login) is required</source>
            <translation>Le nom d'utilisateur (identifiant) est obligatoire</translation>
        </message>
        <message>
            <source>There is already a company with the code '</source>
            <translation>Il existe déjà une société avec le code '</translation>
        </message>
        <message>
            <source>There is already a company with the code '%1'</source>
            <translation>Il existe déjà une société avec le code « %1 »</translation>
        </message>
        <message>
            <source>There is already a user with the login '</source>
            <translation>Il existe déjà un utilisateur avec l'identifiant '</translation>
        </message>
        <message>
            <source>There is already a user with the login '%1'</source>
            <translation>Il existe déjà un utilisateur avec l'identifiant « %1 »</translation>
        </message>
        <message>
            <source>This application allows you to manage your Orvane licenses.
You can manage:
- Companies (your customers)
- Users (your employees and your customers' employees)
- Servers (your SQL servers hosting your customers' databases)
- Databases (your customers' databases)
</source>
            <translation>Cette application vous permet de gérer vos licences Orvane.
Vous pouvez gérer :
- les sociétés (vos clients)
- les utilisateurs (vos employés et ceux de vos clients)
- les serveurs (vos serveurs SQL qui hébergent les bases de données de vos clients)
- les bases de données (celles de vos clients)
</translation>
        </message>
        <message>
            <source>This field cannot be empty.</source>
            <translation>Ce champ ne peut pas être vide.</translation>
        </message>
        <message>
            <source>This field requires a valid email address.</source>
            <translation>Ce champ requiert une adresse e-mail valide.</translation>
        </message>
        <message>
            <source>This module allows to automatically fill the data of the third parties based on the VAT number.</source>
            <translation>Ce module remplit automatiquement les données des tiers à partir du numéro de TVA.</translation>
        </message>
        <message>
            <source>This module allows to exchange payment data with a payment device.</source>
            <translation>Ce module échange les données de paiement avec un terminal de paiement.</translation>
        </message>
        <message>
            <source>This module allows to follow projects, TODOs, customers and suppliers contacts and prospecting.</source>
            <translation>Ce module permet de suivre les projets, les tâches, les contacts clients et fournisseurs et la prospection.</translation>
        </message>
        <message>
            <source>This module allows to follow the stock of the items by batch or serial number.</source>
            <translation>Ce module permet de suivre le stock des articles par lot ou numéro de série.</translation>
        </message>
        <message>
            <source>This module allows to generate and make the follow up of purchase vouchers.</source>
            <translation>Ce module permet de créer et de suivre les bons d'achat.</translation>
        </message>
        <message>
            <source>This module allows to generate invoices automatically for the subscriptions.</source>
            <translation>Ce module génère automatiquement les factures des abonnements.</translation>
        </message>
        <message>
            <source>This module allows to generate orders for the production and assemble the components or disassemble the products.</source>
            <translation>Ce module permet de créer des ordres de production et d'assembler les composants ou de démonter les produits.</translation>
        </message>
        <message>
            <source>This module allows to generate the INTRASTAT statements.</source>
            <translation>Ce module génère les déclarations INTRASTAT.</translation>
        </message>
        <message>
            <source>This module allows to input the customer orders, generate or input the suppliers orders and follow the back orders.</source>
            <translation>Ce module permet d'encoder les commandes clients, de créer ou d'encoder les commandes fournisseurs et de suivre les reliquats.</translation>
        </message>
        <message>
            <source>This module allows to input the payments for the POS or for the invoices and generate reminders.</source>
            <translation>Ce module permet d'encoder les paiements de la caisse ou des factures et de générer des rappels.</translation>
        </message>
        <message>
            <source>This module allows to make invoices and credit notes.</source>
            <translation>Ce module permet de faire des factures et des notes de crédit.</translation>
        </message>
        <message>
            <source>This module allows to make offers, delivery notes, invoices and credit notes.</source>
            <translation>Ce module permet de faire des offres, des bons de livraison, des factures et des notes de crédit.</translation>
        </message>
        <message>
            <source>This module allows to manage the compound items (products) to sell the commercial kits or items linked to an item.</source>
            <translation>Ce module gère les articles composés (produits) pour vendre des kits commerciaux ou des articles liés à un article.</translation>
        </message>
        <message>
            <source>This module allows to manage the sizes and colors of the items.</source>
            <translation>Ce module gère les tailles et les couleurs des articles.</translation>
        </message>
        <message>
            <source>This module allows to manage the stock of items in multiple warehouses.</source>
            <translation>Ce module gère le stock des articles dans plusieurs entrepôts.</translation>
        </message>
        <message>
            <source>This module allows to manage the taxes linked to some items like BEBAT or RECUPEL and generate the statements.</source>
            <translation>Ce module gère les taxes liées à certains articles, comme BEBAT ou RECUPEL, et génère les déclarations.</translation>
        </message>
        <message>
            <source>This module allows to synchronize the items and the position of stock with Prestashop.</source>
            <translation>Ce module synchronise les articles et l'état du stock avec Prestashop.</translation>
        </message>
        <message>
            <source>This module allows to synchronize the items and the position of stock with an E-Commerce</source>
            <translation>Ce module synchronise les articles et l'état du stock avec un e-commerce</translation>
        </message>
        <message>
            <source>This module allows to test the application with sample data.</source>
            <translation>Ce module permet d'essayer l'application avec des données d'exemple.</translation>
        </message>
        <message>
            <source>This record cannot be created here</source>
            <translation>Cet enregistrement ne peut pas être créé ici</translation>
        </message>
        <message>
            <source>Thousand separator</source>
            <translation>Séparateur de milliers</translation>
        </message>
        <message>
            <source>Time format</source>
            <translation>Format d'heure</translation>
        </message>
        <message>
            <source>To add synchronization, use the button in the previous screen.</source>
            <translation>Pour lancer une synchronisation, utilisez le bouton de l'écran précédent.</translation>
        </message>
        <message>
            <source>Type of the cloud database</source>
            <translation>Type de la base de données cloud</translation>
        </message>
        <message>
            <source>Unit price</source>
            <translation>Prix unitaire</translation>
        </message>
        <message>
            <source>Unit price ($%1)</source>
            <translation>Prix unitaire (%1 $)</translation>
        </message>
        <message>
            <source>Updated</source>
            <translation>Mis à jour</translation>
        </message>
        <message>
            <source>User</source>
            <translation>Utilisateur</translation>
        </message>
        <message>
            <source>User is not logged in</source>
            <translation>L'utilisateur n'est pas connecté</translation>
        </message>
        <message>
            <source>User name (login)</source>
            <translation>Nom d'utilisateur (identifiant)</translation>
        </message>
        <message>
            <source>Users</source>
            <translation>Utilisateurs</translation>
        </message>
        <message>
            <source>Users having access</source>
            <translation>Utilisateurs ayant accès</translation>
        </message>
        <message>
            <source>VAT country (2 chars uppercase)</source>
            <translation>Pays TVA (2 lettres majuscules)</translation>
        </message>
        <message>
            <source>VAT number</source>
            <translation>Numéro de TVA</translation>
        </message>
        <message>
            <source>Value must be at most %1.</source>
            <translation>La valeur ne peut pas dépasser %1.</translation>
        </message>
        <message>
            <source>Value must have a words count less than or equal to %1.</source>
            <translation>La valeur ne peut pas compter plus de %1 mots.</translation>
        </message>
        <message>
            <source>Warning</source>
            <translation>Avertissement</translation>
        </message>
        <message>
            <source>When activated, the full text search is hidden in the POS interface and will display on request.
This is useful on mobile devices to avoid the keyboard appearing automatically when the POS is opened.</source>
            <translation>Si activé, la recherche plein texte est masquée dans la caisse et s'affiche sur demande.
Utile sur les appareils mobiles pour éviter que le clavier n'apparaisse à l'ouverture de la caisse.</translation>
        </message>
        <message>
            <source>When we save data locally, this setting defines what is saved directly to the cloud.</source>
            <translation>Lors d'un enregistrement local, ce réglage définit ce qui est enregistré directement dans le cloud.</translation>
        </message>
        <message>
            <source>You can replace the database name after "Initial Catalog=" in the connection string by "{initial_catalog}"</source>
            <translation>Vous pouvez remplacer le nom de la base de données après « Initial Catalog= » dans la chaîne de connexion par "{initial_catalog}"</translation>
        </message>
        <message>
            <source>You cannot add a device manually. It's done automatically when the device initialize it's access</source>
            <translation>Vous ne pouvez pas ajouter un appareil manuellement. Il est ajouté automatiquement quand l'appareil initialise son accès</translation>
        </message>
        <message>
            <source>You cannot add a user if you don't come from the company record</source>
            <translation>Vous ne pouvez ajouter un utilisateur qu'à partir de la fiche de la société</translation>
        </message>
        <message>
            <source>You cannot add manually a device</source>
            <translation>Vous ne pouvez pas ajouter un appareil manuellement</translation>
        </message>
        <message>
            <source>You cannot delete the device</source>
            <translation>Vous ne pouvez pas supprimer l'appareil</translation>
        </message>
        <message>
            <source>You have to define a connection string</source>
            <translation>Vous devez définir une chaîne de connexion</translation>
        </message>
        <message>
            <source>You have to define a connection string if you do not define a server</source>
            <translation>Vous devez définir une chaîne de connexion si vous ne définissez pas de serveur</translation>
        </message>
        <message>
            <source>You have to define a password</source>
            <translation>Vous devez définir un mot de passe</translation>
        </message>
        <message>
            <source>You have to define a password if you do not define a server</source>
            <translation>Vous devez définir un mot de passe si vous ne définissez pas de serveur</translation>
        </message>
        <message>
            <source>Your access to Orvane</source>
            <translation>Votre accès à Orvane</translation>
        </message>
        <message>
            <source>Your access to Orvane Admin</source>
            <translation>Votre accès à Orvane Admin</translation>
        </message>
        <message>
            <source>aborted</source>
            <translation>interrompue</translation>
        </message>
        <message>
            <source>add</source>
            <translation>ajouter</translation>
        </message>
        <message>
            <source>add Log</source>
            <translation>Nouvelle entrée du journal</translation>
        </message>
        <message>
            <source>add Log of %1</source>
            <translation>Nouvelle entrée du journal – base de données %1</translation>
        </message>
        <message>
            <source>add company</source>
            <translation>Nouvelle société</translation>
        </message>
        <message>
            <source>add company of %1</source>
            <translation>Nouvelle société – revendeur %1</translation>
        </message>
        <message>
            <source>add database</source>
            <translation>Nouvelle base de données</translation>
        </message>
        <message>
            <source>add database of %1</source>
            <translation>Nouvelle base de données – %1</translation>
        </message>
        <message>
            <source>add device</source>
            <translation>Nouvel appareil</translation>
        </message>
        <message>
            <source>add device of %1</source>
            <translation>Nouvel appareil – société %1</translation>
        </message>
        <message>
            <source>add reseller</source>
            <translation>Nouveau revendeur</translation>
        </message>
        <message>
            <source>add server</source>
            <translation>Nouveau serveur</translation>
        </message>
        <message>
            <source>add server of %1</source>
            <translation>Nouveau serveur – revendeur %1</translation>
        </message>
        <message>
            <source>add user</source>
            <translation>Nouvel utilisateur</translation>
        </message>
        <message>
            <source>add user of %1</source>
            <translation>Nouvel utilisateur – société %1</translation>
        </message>
        <message>
            <source>ago</source>
            <translation>plus tôt</translation>
        </message>
        <message>
            <source>and</source>
            <translation>et</translation>
        </message>
        <message>
            <source>another program is running an import or export</source>
            <translation>un autre programme exécute une importation ou une exportation</translation>
        </message>
        <message>
            <source>bytes</source>
            <translation>octets</translation>
        </message>
        <message>
            <source>clear database</source>
            <translation>vider la base de données</translation>
        </message>
        <message>
            <source>client (api)</source>
            <translation>client (api)</translation>
        </message>
        <message>
            <source>companies</source>
            <translation>Sociétés</translation>
        </message>
        <message>
            <source>companies of %1</source>
            <translation>Sociétés du revendeur %1</translation>
        </message>
        <message>
            <source>company</source>
            <translation>société</translation>
        </message>
        <message>
            <source>company not defined</source>
            <translation>société non définie</translation>
        </message>
        <message>
            <source>count companies in local database</source>
            <translation>compter les sociétés de la base locale</translation>
        </message>
        <message>
            <source>database</source>
            <translation>base de données</translation>
        </message>
        <message>
            <source>databases</source>
            <translation>Bases de données</translation>
        </message>
        <message>
            <source>databases of %1</source>
            <translation>Bases de données – %1</translation>
        </message>
        <message>
            <source>dd/MM/yyyy</source>
            <translation>dd/MM/yyyy</translation>
        </message>
        <message>
            <source>dd/MM/yyyy HH:mm</source>
            <translation>dd/MM/yyyy HH:mm</translation>
        </message>
        <message>
            <source>device</source>
            <translation>appareil</translation>
        </message>
        <message>
            <source>devices</source>
            <translation>Appareils</translation>
        </message>
        <message>
            <source>devices of %1</source>
            <translation>Appareils de la société %1</translation>
        </message>
        <message>
            <source>dutch</source>
            <translation>néerlandais</translation>
        </message>
        <message>
            <source>english</source>
            <translation>anglais</translation>
        </message>
        <message>
            <source>error</source>
            <translation>erreur</translation>
        </message>
        <message>
            <source>every</source>
            <translation>tous les</translation>
        </message>
        <message>
            <source>exception</source>
            <translation>exception</translation>
        </message>
        <message>
            <source>export</source>
            <translation>exportation</translation>
        </message>
        <message>
            <source>export %1 %2</source>
            <translation>Exportation de %1 : %2</translation>
        </message>
        <message>
            <source>failed</source>
            <translation>échouée</translation>
        </message>
        <message>
            <source>french</source>
            <translation>français</translation>
        </message>
        <message>
            <source>get the list of user</source>
            <translation>obtenir la liste des utilisateurs</translation>
        </message>
        <message>
            <source>here</source>
            <translation>ici</translation>
        </message>
        <message>
            <source>hour</source>
            <translation>heure</translation>
        </message>
        <message>
            <source>hours</source>
            <translation>heures</translation>
        </message>
        <message>
            <source>import</source>
            <translation>importation</translation>
        </message>
        <message>
            <source>import %1 %2</source>
            <translation>Importation de %1 : %2</translation>
        </message>
        <message>
            <source>import data</source>
            <translation>importer les données</translation>
        </message>
        <message>
            <source>in the cloud</source>
            <translation>dans le cloud</translation>
        </message>
        <message>
            <source>info</source>
            <translation>info</translation>
        </message>
        <message>
            <source>minute</source>
            <translation>minute</translation>
        </message>
        <message>
            <source>minutes</source>
            <translation>minutes</translation>
        </message>
        <message>
            <source>modify</source>
            <translation>modifier</translation>
        </message>
        <message>
            <source>modify Log</source>
            <translation>Modifier l'entrée du journal</translation>
        </message>
        <message>
            <source>modify Log of %1</source>
            <translation>Modifier l'entrée du journal – base de données %1</translation>
        </message>
        <message>
            <source>modify company</source>
            <translation>Modifier la société</translation>
        </message>
        <message>
            <source>modify company of %1</source>
            <translation>Modifier la société – revendeur %1</translation>
        </message>
        <message>
            <source>modify database</source>
            <translation>Modifier la base de données</translation>
        </message>
        <message>
            <source>modify database of %1</source>
            <translation>Modifier la base de données – %1</translation>
        </message>
        <message>
            <source>modify device</source>
            <translation>Modifier l'appareil</translation>
        </message>
        <message>
            <source>modify device of %1</source>
            <translation>Modifier l'appareil – société %1</translation>
        </message>
        <message>
            <source>modify reseller</source>
            <translation>Modifier le revendeur</translation>
        </message>
        <message>
            <source>modify server</source>
            <translation>Modifier le serveur</translation>
        </message>
        <message>
            <source>modify server of %1</source>
            <translation>Modifier le serveur – revendeur %1</translation>
        </message>
        <message>
            <source>modify user</source>
            <translation>Modifier l'utilisateur</translation>
        </message>
        <message>
            <source>modify user of %1</source>
            <translation>Modifier l'utilisateur – société %1</translation>
        </message>
        <message>
            <source>month</source>
            <translation>mois</translation>
        </message>
        <message>
            <source>no</source>
            <translation>non</translation>
        </message>
        <message>
            <source>none</source>
            <translation>aucun</translation>
        </message>
        <message>
            <source>not found</source>
            <translation>introuvable</translation>
        </message>
        <message>
            <source>of</source>
            <translation>de</translation>
        </message>
        <message>
            <source>open database</source>
            <translation>ouvrir la base de données</translation>
        </message>
        <message>
            <source>password</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>proxy password</source>
            <translation>Mot de passe du proxy</translation>
        </message>
        <message>
            <source>proxy user name</source>
            <translation>Nom d'utilisateur du proxy</translation>
        </message>
        <message>
            <source>quarter</source>
            <translation>trimestre</translation>
        </message>
        <message>
            <source>required for</source>
            <translation>requis pour</translation>
        </message>
        <message>
            <source>reseller</source>
            <translation>revendeur</translation>
        </message>
        <message>
            <source>reseller not defined</source>
            <translation>revendeur non défini</translation>
        </message>
        <message>
            <source>resellers</source>
            <translation>Revendeurs</translation>
        </message>
        <message>
            <source>running</source>
            <translation>en cours</translation>
        </message>
        <message>
            <source>second</source>
            <translation>seconde</translation>
        </message>
        <message>
            <source>secondes</source>
            <translation>secondes</translation>
        </message>
        <message>
            <source>seconds</source>
            <translation>secondes</translation>
        </message>
        <message>
            <source>server</source>
            <translation>serveur</translation>
        </message>
        <message>
            <source>servers</source>
            <translation>Serveurs</translation>
        </message>
        <message>
            <source>servers of %1</source>
            <translation>Serveurs du revendeur %1</translation>
        </message>
        <message>
            <source>starting</source>
            <translation>démarrage</translation>
        </message>
        <message>
            <source>succeeded</source>
            <translation>réussie</translation>
        </message>
        <message>
            <source>three years</source>
            <translation>trois ans</translation>
        </message>
        <message>
            <source>unknown</source>
            <translation>inconnu</translation>
        </message>
        <message>
            <source>user</source>
            <translation>utilisateur</translation>
        </message>
        <message>
            <source>user '%1' not found</source>
            <translation>Utilisateur « %1 » introuvable</translation>
        </message>
        <message>
            <source>user name</source>
            <translation>Nom d'utilisateur</translation>
        </message>
        <message>
            <source>user name and password are mandatory</source>
            <translation>le nom d'utilisateur et le mot de passe sont obligatoires</translation>
        </message>
        <message>
            <source>users</source>
            <translation>Utilisateurs</translation>
        </message>
        <message>
            <source>users of %1</source>
            <translation>Utilisateurs de la société %1</translation>
        </message>
        <message>
            <source>verbose</source>
            <translation>détail</translation>
        </message>
        <message>
            <source>warning</source>
            <translation>avertissement</translation>
        </message>
        <message>
            <source>year</source>
            <translation>an</translation>
        </message>
        <message>
            <source>yes</source>
            <translation>oui</translation>
        </message>
        <message>
            <source>The desktop keyring cannot be used (%1): the key of the stored passwords is kept in the file %2</source>
            <translation>Le trousseau de clés du système ne peut pas être utilisé (%1) : la clé des mots de passe enregistrés est conservée dans le fichier %2</translation>
        </message>
        <message>
            <source>The key of the stored passwords, connection strings and tokens was not found (the local store was copied without it, or the keyring was emptied): they read as empty until the next import brings them back from the cloud</source>
            <translation>La clé des mots de passe, chaînes de connexion et jetons enregistrés est introuvable (la base locale a été copiée sans elle, ou le trousseau de clés a été vidé) : ils restent vides jusqu'à ce que la prochaine importation les ramène du cloud</translation>
        </message>
        <message>
            <source>The key of the stored passwords, connection strings and tokens was not found: they are loaded again from the cloud</source>
            <translation>La clé des mots de passe, chaînes de connexion et jetons enregistrés est introuvable : ils sont de nouveau chargés depuis le cloud</translation>
        </message>
        <message>
            <source>Sign in again</source>
            <translation>Se reconnecter</translation>
        </message>
        <message>
            <source>The cloud no longer knows your session. Enter your password to go on synchronizing; your edits wait in the meantime.</source>
            <translation>Le cloud ne reconnaît plus votre session. Encodez votre mot de passe pour poursuivre la synchronisation ; vos modifications sont conservées en attendant.</translation>
        </message>
        <message>
            <source>User name</source>
            <translation>Nom d'utilisateur</translation>
        </message>
        <message>
            <source>Later</source>
            <translation>Plus tard</translation>
        </message>
        <message>
            <source>Enter your password.</source>
            <translation>Encodez votre mot de passe.</translation>
        </message>
        <message>
            <source>Nobody is signed in.</source>
            <translation>Personne n'est connecté.</translation>
        </message>
        <message>
            <source>Synchronization waits for you to sign in again</source>
            <translation>La synchronisation attend que vous vous reconnectiez</translation>
        </message>
        <message>
            <source>The desktop keyring does not answer (%1). Unlock it, then sign in again: the stored passwords wait for it.</source>
            <translation>Le trousseau de clés du système ne répond pas (%1). Déverrouillez-le, puis reconnectez-vous : les mots de passe enregistrés l'attendent.</translation>
        </message>
        <message>
            <source>The server's certificate is not signed by an authority this computer trusts. If your company uses its own authority, give its certificate with --ca-file or the setting api_ca_file.</source>
            <translation>Le certificat du serveur n'est pas signé par une autorité à laquelle cet ordinateur fait confiance. Si votre entreprise utilise sa propre autorité, indiquez son certificat avec --ca-file ou le réglage api_ca_file.</translation>
        </message>
        <message>
            <source>The server's certificate has expired or is not valid yet. Check the date of this computer, or ask the server's administrator for a new one.</source>
            <translation>Le certificat du serveur a expiré ou n'est pas encore valable. Vérifiez la date de cet ordinateur, ou demandez-en un nouveau à l'administrateur du serveur.</translation>
        </message>
        <message>
            <source>The server's certificate is made out for another name than %1.</source>
            <translation>Le certificat du serveur est établi pour un autre nom que %1.</translation>
        </message>
        <message>
            <source>The secure connection to the server failed: %1</source>
            <translation>La connexion sécurisée au serveur a échoué : %1</translation>
        </message>
        <message>
            <source>Active</source>
            <translation>Actif</translation>
        </message>
        <message>
            <source>Ends within 30 days</source>
            <translation>Se termine dans les 30 jours</translation>
        </message>
        <message>
            <source>Ended</source>
            <translation>Terminé</translation>
        </message>
        <message>
            <source>Not started yet</source>
            <translation>Pas encore commencé</translation>
        </message>
        <message>
            <source>Module</source>
            <translation>Module</translation>
        </message>
        <message>
            <source>Validity</source>
            <translation>Validité</translation>
        </message>
        <message>
            <source>Without a database</source>
            <translation>Sans base de données</translation>
        </message>
        <message>
            <source>%1 of %2</source>
            <translation>%1 sur %2</translation>
        </message>
        <message>
            <source>%1 record</source>
            <translation>%1 fiche</translation>
        </message>
        <message>
            <source>%1 records</source>
            <translation>%1 fiches</translation>
        </message>
        <message>
            <source>Search everything</source>
            <translation>Tout rechercher</translation>
        </message>
        <message>
            <source>Companies, resellers, users, databases, devices</source>
            <translation>Sociétés, revendeurs, utilisateurs, bases de données, appareils</translation>
        </message>
        <message>
            <source>Records found</source>
            <translation>Fiches trouvées</translation>
        </message>
        <message>
            <source>Nothing found</source>
            <translation>Rien trouvé</translation>
        </message>
        <message>
            <source>Cannot write the file: %1</source>
            <translation>Impossible d'écrire le fichier : %1</translation>
        </message>
        <message>
            <source>Unknown column "%1"; the columns are: %2</source>
            <translation>Colonne « %1 » inconnue ; les colonnes sont : %2</translation>
        </message>
        <message>
            <source>Unknown value "%1" for the filter %2; the values are: %3</source>
            <translation>Valeur « %1 » inconnue pour le filtre %2 ; les valeurs sont : %3</translation>
        </message>
        <message>
            <source>The filter %1 takes true or false</source>
            <translation>Le filtre %1 prend true ou false</translation>
        </message>
        <message>
            <source>Unknown filter "%1"; the filters are: %2</source>
            <translation>Filtre « %1 » inconnu ; les filtres sont : %2</translation>
        </message>
        <message>
            <source>Unknown table "%1"; the tables are: %2</source>
            <translation>Table « %1 » inconnue ; les tables sont : %2</translation>
        </message>
        <message>
            <source>Export to CSV…</source>
            <translation>Exporter en CSV…</translation>
        </message>
        <message>
            <source>Export to CSV</source>
            <translation>Exporter en CSV</translation>
        </message>
        <message>
            <source>Columns</source>
            <translation>Colonnes</translation>
        </message>
        <message>
            <source>File</source>
            <translation>Fichier</translation>
        </message>
        <message>
            <source>Choose…</source>
            <translation>Choisir…</translation>
        </message>
        <message>
            <source>Records written</source>
            <translation>Enregistrements écrits</translation>
        </message>
        <message>
            <source>Export</source>
            <translation>Exporter</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Export cancelled: no file was written.</source>
            <translation>Export annulé : aucun fichier n'a été écrit.</translation>
        </message>
        <message>
            <source>CSV files (*.csv)</source>
            <translation>Fichiers CSV (*.csv)</translation>
        </message>
        <message>
            <source>Choose at least one column.</source>
            <translation>Choisissez au moins une colonne.</translation>
        </message>
        <message>
            <source>Choose a file.</source>
            <translation>Choisissez un fichier.</translation>
        </message>
        <message>
            <source>This list cannot be exported.</source>
            <translation>Cette liste ne peut pas être exportée.</translation>
        </message>
        <message>
            <source>%1 record written to %2</source>
            <translation>%1 enregistrement écrit dans %2</translation>
        </message>
        <message>
            <source>%1 records written to %2</source>
            <translation>%1 enregistrements écrits dans %2</translation>
        </message>
        <message>
            <source>The export failed; no file was written.</source>
            <translation>L'export a échoué ; aucun fichier n'a été écrit.</translation>
        </message>
    </context>
</TS>
